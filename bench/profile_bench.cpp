// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the profile operations against the size of the pattern catalogue.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/by_turns.h"
#include "platform/files/whole_file.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_directory.h"
#include "profile/profile_names.h"

namespace {

// A Windows directory holding control.ini with a [Patterns] section of `keys` keys, followed by
// a small section of another kind; removed afterwards.
class CatalogueDirectory {
  public:
    // The folder and its control.ini are complete when the constructor returns, because the local
    // stream closes at its end. WINDIR is set for the whole process, so a benchmark builds this
    // object before it opens the profile.
    explicit CatalogueDirectory(int keys) {
        std::string templ =
            (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in place, which is why it gets
        // a mutable string that is copied to path_ only afterwards.
        if (mkdtemp(templ.data()) == nullptr) {
            std::abort();
        }
        path_ = templ;
        setenv("WINDIR", path_.c_str(), 1);
        std::ofstream out(path_ / "control.ini", std::ios::binary);
        out << "[Patterns]\r\n";
        for (int i = 0; i < keys; ++i) {
            // The first number wraps at 256 to stay within a byte: key 300 is written as "Pattern
            // 100300=44 85 170 85 170 85 170 85".
            out << KeyName(i) << "=" << (i % 256) << " 85 170 85 170 85 170 85\r\n";
        }
        out << "\r\n[Current]\r\nPattern=(None)\r\n";
    }
    // The error_code overload reports a failed removal without throwing, as an exception leaving a
    // destructor would end the program.
    ~CatalogueDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still
    // needs it.
    CatalogueDirectory(const CatalogueDirectory&) = delete;
    CatalogueDirectory& operator=(const CatalogueDirectory&) = delete;

    // Starting at 100000 gives each name six digits up to 900,000 keys, so the length of a name
    // does not grow with the catalogue.
    static std::string KeyName(int i) { return "Pattern " + std::to_string(100000 + i); }

  private:
    std::filesystem::path path_;
};

void BM_ReadSectionLines(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    // The library may call a benchmark function several times while it settles the iteration
    // count. Each call builds its own folder, outside the timed loop.
    const CatalogueDirectory directory(keys);
    const auto ini = OpenProfile(kControlIni);
    for (auto _ : state) {
        TStringList lines;
        ReadSectionLines(*ini, kPatternsSection, lines);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetComplexityN(keys);
}

// The least that listing the lines takes: reading the file whole and filling a list with one
// text per line. On a machine whose memory allocator hands large blocks back to the system
// between calls, this floor itself grows faster than the key count at 10,000 keys.
void BM_ReadFileAndFillList(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const CatalogueDirectory directory(keys);
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(AT_FDCWD, ProfilePath(kControlIni).c_str(), bytes);
        const std::string_view text = bytes;
        TStringList lines;
        // Each pass takes the text up to the next newline. For "a\nb", start goes 0, 2, 4 and the
        // list gets "a" and "b". A newline at the very end adds no empty entry, and the carriage
        // return stays on its line.
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            lines.Add(std::string(text.substr(start, end - start)));
        }
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetComplexityN(keys);
}

void BM_ReadProfileText(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const CatalogueDirectory directory(keys);
    const auto ini = OpenProfile(kControlIni);
    // The last key but one, "Pattern 100098" for 100 keys, so a search from the front passes
    // nearly the whole section. It needs at least two keys.
    const std::string key = CatalogueDirectory::KeyName(keys - 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadProfileText(*ini, kPatternsSection, key, kNoneMarker));
    }
    state.SetComplexityN(keys);
}

void BM_WriteProfileText(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const CatalogueDirectory directory(keys);
    const auto ini = OpenProfile(kControlIni);
    const std::string key = CatalogueDirectory::KeyName(keys - 2);
    int round = 0;
    for (auto _ : state) {
        // The leading number changes with each write, 1, 2 and so on to 255, then 0, so no write
        // repeats the text of the one before it.
        WriteProfileText(*ini, kPatternsSection, key,
                         std::to_string(++round % 256) + " 0 0 0 0 0 0 0");
    }
    state.SetComplexityN(keys);
}

// The catalogue's reads against the floor above, by turns in each round: the section's lines,
// its names, and both from one reading. Counters: each one's median time and its median ratio
// to the floor of the same round.
void BM_ReadsAgainstTheFloor(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const CatalogueDirectory directory(keys);
    const auto ini = OpenProfile(kControlIni);
    const auto floor = [] {
        std::string bytes;
        ReadWholeFile(AT_FDCWD, ProfilePath(kControlIni).c_str(), bytes);
        const std::string_view text = bytes;
        TStringList lines;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            lines.Add(std::string(text.substr(start, end - start)));
        }
        benchmark::DoNotOptimize(lines.Count());
    };
    const auto lines = [&] {
        TStringList list;
        ReadSectionLines(*ini, kPatternsSection, list);
        benchmark::DoNotOptimize(list.Count());
    };
    const auto names = [&] {
        TStringList list;
        ReadSectionNames(*ini, kPatternsSection, list);
        benchmark::DoNotOptimize(list.Count());
    };
    const auto both = [&] {
        TStringList list;
        TStringList lineList;
        ReadSectionNamesAndLines(*ini, kPatternsSection, list, lineList);
        benchmark::DoNotOptimize(list.Count());
    };
    // The floor must stay at index 0, since the ratios below divide by times[0].
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"floor", floor}, {"lines", lines}, {"names", names}, {"names_and_lines", both}};
    std::vector<std::vector<double>> times(reads.size());
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < reads.size(); ++k) {
            // The starting read moves on by one each round, so none always runs first or always
            // follows the same point in the round. With first at 1 the order is 1, 2, 3, 0.
            const std::size_t which = (first + k) % reads.size();
            const auto start = std::chrono::steady_clock::now();
            reads[which].second();
            // Each round adds one entry to every vector, so equal positions belong to the same
            // round, which the ratio to the floor relies on.
            times[which].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        first = (first + 1) % reads.size();
    }
    for (std::size_t k = 0; k < reads.size(); ++k) {
        state.counters[std::string(reads[k].first) + "_ms"] = Median(times[k]) * 1e3;
        // The floor gets no ratio, as it would only be compared with itself.
        if (k > 0) {
            state.counters[std::string(reads[k].first) + "_floor"] =
                MedianRatio(times[k], times[0]);
        }
    }
}
BENCHMARK(BM_ReadsAgainstTheFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Complexity() fits a growth curve through the times at these sizes, using the key count each run
// passes to SetComplexityN.
BENCHMARK(BM_ReadSectionLines)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();
BENCHMARK(BM_ReadFileAndFillList)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();
BENCHMARK(BM_ReadProfileText)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();
BENCHMARK(BM_WriteProfileText)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace

// This expands to the definition of main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
