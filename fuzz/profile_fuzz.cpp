// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the profile operations. An input is a file's content, optionally followed by
// the marker "\0OPS\0" and bytes that choose up to eight operations (names, values, which kind).
// The content is put in a fresh profile directory as win.ini (or WIN.INI, Win.Ini); each
// operation then runs on it, and its outcome is held against the plain model of ini_model.h:
// reads give what the model reads; an accepted write reads back and changes no other line; a
// refused write, a no-op erase or delete leave every byte as it was; nothing but the file is ever
// left in the directory.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/ini_model.h"
#include "fuzz/integer_text_model.h"
#include "platform/strings/exceptions.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"

namespace {

// The length of 5 is spelled out because the text starts with a NUL: built from the pointer alone,
// the view would be empty.
constexpr std::string_view kOperationsMarker("\0OPS\0", 5);
constexpr const char* kProfileName = "win.ini";
// Passed as the default to both sides of a text read, so that a missing key is told apart from a
// key with an empty value. The escape ends at "n" because that is no hexadecimal digit; a letter
// from a to f there would become part of it.
constexpr const char* kTextDefault = "\x01no such key";
constexpr std::int32_t kIntegerDefault = -77;

// Set once by MakeDirectory and used by every disk helper below; it stays the same from input to
// input, only its contents are cleared.
std::filesystem::path gDirectory;

// Registered both with atexit and as gFuzzCleanup, so it may run twice; removing a path that is
// already gone is no error. The error_code overload keeps a failed removal from throwing while the
// process is ending.
void RemoveDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(gDirectory, ignored);
}

// One profile directory for the whole run, in memory when /dev/shm is there: a write flushes
// to disk, and that would be most of the time spent.
void MakeDirectory() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string, and afterwards it holds the real path.
    std::string templ = (base / "profile-fuzz-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        std::abort();
    }
    gDirectory = templ;
    // OpenProfile is given only the bare name "win.ini", so this variable is what points it at the
    // directory. The last argument replaces a WINDIR that is already set in the environment.
    setenv("WINDIR", gDirectory.c_str(), 1);
    std::atexit(RemoveDirectory);
    gFuzzCleanup = RemoveDirectory;
}

// Names come back as a set, so comparisons do not depend on the order in which the file system
// lists them. Subdirectories are listed too, but not what is in them.
std::set<std::string> DirectoryEntries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(gDirectory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The names are gathered before anything is removed, so the directory is not changed while it is
// being iterated. The directory itself stays.
void ClearDirectory() {
    for (const std::string& name : DirectoryEntries()) {
        std::filesystem::remove_all(gDirectory / name);
    }
}

// Gives nothing when the file cannot be opened, which keeps a missing file apart from an empty
// one. Binary mode matters because line ends are compared byte for byte.
std::optional<std::string> ReadDisk(const std::string& name) {
    std::ifstream in(gDirectory / name, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is flushed and closed on return, so the bytes are in the file before the profile is
// opened.
void WriteDisk(const std::string& name, std::string_view bytes) {
    std::ofstream out(gDirectory / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FlipCase(std::string text) {
    for (char& c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Upper and lower case ASCII letters differ only in bit 0x20: "a" is 0x61 and "A" is
            // 0x41. Other bytes stay as they are.
            c = static_cast<char>(c ^ 0x20);
        }
    }
    return text;
}

// A name the file holds (as it is, in other letters, lengthened, or with a prefix), or any text.
std::string PickName(FuzzedDataProvider& choices, const std::vector<std::string>& known) {
    const auto how = choices.ConsumeIntegral<std::uint8_t>();
    // Values from 200 up give free text; below that the remainder by 5 picks the variant, with 0
    // and 4 both giving the name unchanged. Once the choices run out, integers come back as their
    // lowest value, so the result is the first known name as it stands.
    if (known.empty() || how >= 200) {
        return choices.ConsumeRandomLengthString(200);
    }
    std::string name = known[choices.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    switch (how % 5) {
        case 1:
            return FlipCase(name);
        case 2:
            // Up to 140 more bytes can carry a name past the limit of 127 at which names are cut
            // for the model.
            return name + choices.ConsumeRandomLengthString(140);
        case 3:
            return choices.ConsumeRandomLengthString(4) + name;
        default:
            return name;
    }
}

std::vector<std::string> SectionNamesOf(const ModelFile& file) {
    // These three names keep the list from ever being empty, and they take indexes 0 to 2, so the
    // file's own sections start at index 3. The section loop in LLVMFuzzerTestOneInput depends on
    // that count.
    std::vector<std::string> names = {"Desktop", "windows", "Patterns"};
    for (const ModelLine& line : file.lines) {
        if (line.kind == ModelLine::Kind::kSection) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<std::string> KeyNamesOf(const ModelFile& file, std::string_view section) {
    std::vector<std::string> names;
    const auto found = ModelFindSection(file, ModelCut(section, 127));
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const ModelLine& line = file.lines[i];
        // A section that is not in the file yields the keys of the whole file, so that real key
        // names are also tried under a wrong section. The bounds are line indexes: the header is
        // left out and `end` is one past the section's last line.
        const bool inSection = !found || (i > found->header && i < found->end);
        if (line.kind == ModelLine::Kind::kKey && inSection) {
            names.push_back(line.name);
        }
    }
    return names;
}

// The reads of one key, against the model.
void CheckKeyReads(const TIniFile& ini, const ModelFile& model, const std::string& section,
                   const std::string& key) {
    const std::optional<std::string> text = ModelRead(model, section, key);
    FUZZ_EXPECT_EQ("ReadProfileText", text.value_or(kTextDefault),
                   ReadProfileText(ini, section, key, kTextDefault));

    // ModelIntegerText knows only the "$" form, so a leading "0x" is rewritten first: "0x1F"
    // becomes "$1F" and reads as 31. The prefix counts only at the very start; "-0x1F" is not
    // rewritten, fails on the "x" and gives the default, as does a missing key, whose text is
    // empty here.
    std::string integerText = text.value_or("");
    if (integerText.size() >= 2 && integerText[0] == '0' &&
        (integerText[1] == 'x' || integerText[1] == 'X')) {
        integerText = "$" + integerText.substr(2);
    }
    FUZZ_EXPECT_EQ("ReadProfileInteger", ModelIntegerText(integerText).value_or(kIntegerDefault),
                   ReadProfileInteger(ini, section, key, kIntegerDefault));
}

// The reads of a whole section, against the model; `listBefore` is what the list of
// ReadSectionLines holds before.
void CheckSectionReads(const TIniFile& ini, const ModelFile& model, const std::string& section,
                       const std::vector<std::string>& listBefore) {
    TStringList names;
    // An entry already in the list shows that ReadSectionNames adds to what it is given and does
    // not clear it.
    names.Add("(held before)");
    ReadSectionNames(ini, section, names);
    std::vector<std::string> expectedNames = {"(held before)"};
    for (const std::string& name : ModelSectionNames(model, section)) {
        expectedNames.push_back(name);
    }
    FUZZ_EXPECT_EQ("ReadSectionNames", expectedNames, names.Items());

    TStringList lines;
    for (const std::string& line : listBefore) {
        lines.Add(line);
    }
    ReadSectionLines(ini, section, lines);
    FUZZ_EXPECT_EQ("ReadSectionLines", ModelSectionLines(model, section, listBefore),
                   lines.Items());
}

// The line ends a write may add: the file's own, or either when it has none.
std::set<std::string> LineEndsOf(const ModelFile& file) {
    // A file with mixed line ends allows each kind it contains. An unterminated last line
    // contributes nothing, so a file made of just that line allows both.
    std::set<std::string> ends;
    for (const ModelLine& line : file.lines) {
        if (line.Terminated()) {
            ends.insert(line.end);
        }
    }
    if (ends.empty()) {
        ends = {"\n", "\r\n"};
    }
    return ends;
}

// How many leading lines of `before` stand unchanged in `after`; the last line of `before`
// counts as unchanged when all it gained is a line end: the file's own, or the LF that a CR
// closing the file was missing.
std::size_t KeptLeadingLines(const ModelFile& before, const ModelFile& after,
                             const std::set<std::string>& lineEnds) {
    const auto& o = before.lines;
    const auto& n = after.lines;
    std::size_t kept = 0;
    while (kept < o.size() && kept < n.size() && o[kept] == n[kept]) {
        ++kept;
    }
    // Only the last line of `before` can get here, when it was cut off without a line end. With
    // "[a]\n" and "k=1" before, and "[a]\n", "k=1\n", "b=2\n" after, the loop stops at 1 and this
    // step raises the count to 2. A line closed by a lone CR may gain only the LF, whatever ends
    // the rest of the file uses.
    if (kept + 1 == o.size() && kept < n.size() && !o[kept].Terminated() &&
        n[kept].text == o[kept].text &&
        (o[kept].end == "\r" ? n[kept].end == "\r\n" : lineEnds.count(n[kept].end) == 1)) {
        ++kept;
    }
    return kept;
}

// The allowed set holds only real line ends, so an added line that is left unterminated at the end
// of the file fails as well.
void ExpectAddedLine(const char* what, const ModelLine& line, const std::string& text,
                     const std::set<std::string>& lineEnds) {
    FUZZ_EXPECT_EQ(what, text, line.text);
    FUZZ_EXPECT_EQ("the added line ends as the file's lines do", true,
                   lineEnds.count(line.end) == 1);
}

// After an accepted write of key=value: the key's line is replaced in place, or one line is
// added after the section's last key, or the section is added at the end; nothing else moves.
void CheckWrite(const ModelFile& before, const std::string& afterBytes, const std::string& section,
                const std::string& key, const std::string& value) {
    // The section and key arrive already cut to 127, while the value is the full text that was
    // written; only the last check cuts it, to 255.
    const ModelFile after = ModelParse(afterBytes);
    FUZZ_EXPECT_EQ("byte-order mark kept", before.byteOrderMark, after.byteOrderMark);
    const std::set<std::string> lineEnds = LineEndsOf(before);
    const std::string keyLine = key + "=" + value;
    const auto& o = before.lines;
    const auto& n = after.lines;

    if (const auto found = ModelFindSection(before, section)) {
        if (const auto line = ModelFindKey(before, *found, key)) {
            ModelFile expected = before;
            std::string& text = expected.lines[*line].text;
            // Everything up to and including the first "=" is kept, so the key stays spelled as
            // the file has it: "Key=old" written with "new" must become "Key=new" even when the
            // caller asked for "KEY".
            text = text.substr(0, text.find('=') + 1) + value;
            FUZZ_EXPECT_EQ("the key's line replaced in place, nothing else", expected.Join(),
                           afterBytes);
        } else {
            // The count comes first because the indexing below relies on it: `at` is at most
            // o.size(), so n[at] and n[i + 1] exist only when `after` has exactly one line more.
            FUZZ_EXPECT_EQ("one line added", o.size() + 1, n.size());
            const std::size_t at = KeptLeadingLines(before, after, lineEnds);
            FUZZ_EXPECT_EQ("the line added inside the section", true,
                           at > found->header && at <= found->end);
            for (std::size_t i = at; i < found->end; ++i) {
                FUZZ_EXPECT_EQ("the line added after the section's keys", false,
                               o[i].kind == ModelLine::Kind::kKey);
            }
            ExpectAddedLine("the added key line", n[at], keyLine, lineEnds);
            // Each old line from the insertion point on must reappear one place further down with
            // its own line end, so a last line that had none must still have none.
            for (std::size_t i = at; i < o.size(); ++i) {
                FUZZ_EXPECT_EQ("a later line kept", o[i].text + o[i].end,
                               n[i + 1].text + n[i + 1].end);
            }
        }
    } else {
        const std::size_t kept = KeptLeadingLines(before, after, lineEnds);
        FUZZ_EXPECT_EQ("every line kept before the new section", o.size(), kept);
        // The subtraction is unsigned, so a file that lost lines would give a huge number and fail
        // the next check too.
        const std::size_t added = n.size() - o.size();
        FUZZ_EXPECT_EQ("a section line, a key line and at most one blank line added", true,
                       added == 2 || added == 3);
        std::size_t at = o.size();
        if (added == 3) {
            ExpectAddedLine("the blank line before the new section", n[at++], "", lineEnds);
        }
        ExpectAddedLine("the new section line", n[at], "[" + section + "]", lineEnds);
        ExpectAddedLine("the new key line", n[at + 1], keyLine, lineEnds);
    }
    FUZZ_EXPECT_EQ("the written value as the model reads it", ModelCut(value, 255),
                   ModelRead(after, section, key).value_or(kTextDefault));
}

// The order is part of the input format: a number from 0 to 4 is cast straight to this type.
// Reordering changes what saved inputs do, and a new operation also needs the range in
// LLVMFuzzerTestOneInput widened. Exhausted choices give 0, a text write.
enum class Operation { kWriteText, kWriteInteger, kErase, kDeleteKey, kReadOnly };

}  // namespace

// libFuzzer calls this once before the first input, so the directory and WINDIR are in place
// before any profile is opened.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The last marker splits the input, so the content may itself contain the marker. Without one,
    // substr(0, npos) takes the whole input as content and the operations are empty.
    const std::size_t marker = input.rfind(kOperationsMarker);
    const std::string_view content = input.substr(0, marker);
    const std::string_view operations = marker == std::string_view::npos
                                            ? std::string_view()
                                            : input.substr(marker + kOperationsMarker.size());
    FuzzedDataProvider choices(reinterpret_cast<const std::uint8_t*>(operations.data()),
                               operations.size());

    ClearDirectory();
    static const char* const kDiskNames[] = {"win.ini", "WIN.INI", "Win.Ini"};
    const auto flags = choices.ConsumeIntegral<std::uint8_t>();
    std::string diskName = kDiskNames[flags % 3];
    // Only an empty content can stand for a missing file, and only with bit 2 of the flags set.
    // Flags of 4 with no content mean no file; flags of 0 mean an empty win.ini.
    bool exists = !(content.empty() && (flags & 4) != 0);
    if (exists) {
        WriteDisk(diskName, content);
    }
    // Opened after the file is written and kept for all the steps, so reads through the same
    // object must also show what its own earlier writes did.
    const auto ini = OpenProfile(kProfileName);

    // The first step runs even without operation bytes, so plain file content still gets its reads
    // and one write checked.
    for (int step = 0; step < 8 && (step == 0 || choices.remaining_bytes() > 0); ++step) {
        // The model is rebuilt from the bytes on disk at every step, so one step's result is the
        // next one's starting point. If the file has vanished, value() throws and ends the run.
        const std::string before = exists ? ReadDisk(diskName).value() : std::string();
        const ModelFile model = ModelParse(before);
        // All choices are drawn whatever the operation turns out to be. FuzzedDataProvider takes
        // integers from the end of the bytes and strings from the front, so changing the order of
        // these calls changes the meaning of saved inputs.
        const auto operation = static_cast<Operation>(choices.ConsumeIntegralInRange(0, 4));
        const std::string section = PickName(choices, SectionNamesOf(model));
        const std::string key = PickName(choices, KeyNamesOf(model, section));
        const std::string value = choices.ConsumeRandomLengthString(300);
        const auto number = choices.ConsumeIntegral<std::int32_t>();

        // Lines held in the list before ReadSectionLines: stale lines of listed names, lines
        // of other names, lines without "=".
        std::vector<std::string> listBefore;
        const auto held = choices.ConsumeIntegral<std::uint8_t>();
        const std::string candidates[] = {
            key + "=stale", FlipCase(key) + "=", "no separator", "=", "Other=1", key};
        // Bits 0 to 5 each switch one candidate on: a value of 5 holds the stale line and "no
        // separator" in the list. The two high bits have no effect.
        for (int i = 0; i < 6; ++i) {
            if ((held >> i) & 1) {
                listBefore.push_back(candidates[i]);
            }
        }
        CheckKeyReads(*ini, model, section, key);
        CheckSectionReads(*ini, model, section, listBefore);
        // The first few sections the file holds, whole and by a few of their keys.
        const std::vector<std::string> sections = SectionNamesOf(model);
        // Starts after the three fixed names and stops after three sections of the file, with
        // three keys each, which bounds the work of a step on a large file.
        for (std::size_t i = 3; i < sections.size() && i < 6; ++i) {
            CheckSectionReads(*ini, model, sections[i], {});
            const std::vector<std::string> keys = KeyNamesOf(model, sections[i]);
            for (std::size_t k = 0; k < keys.size() && k < 3; ++k) {
                CheckKeyReads(*ini, model, sections[i], keys[k]);
            }
        }

        // The profile calls below get the full names while the model gets the cut ones, so the
        // comparison also covers how overlong names are handled.
        const std::string sectionName = ModelCut(section, 127);
        const std::string keyName = ModelCut(key, 127);
        switch (operation) {
            case Operation::kWriteText:
            case Operation::kWriteInteger: {
                const bool asInteger = operation == Operation::kWriteInteger;
                // An integer write is checked as the write of its decimal text, so both kinds
                // share every check that follows.
                const std::string written = asInteger ? std::to_string(number) : value;
                bool accepted = true;
                try {
                    if (asInteger) {
                        WriteProfileInteger(*ini, section, key, number);
                    } else {
                        WriteProfileText(*ini, section, key, value);
                    }
                } catch (const Exception& error) {
                    // The message carries the name given to OpenProfile, even when the file on
                    // disk is spelled WIN.INI. Exceptions that do not derive from Exception are
                    // not caught here and end the run.
                    FUZZ_EXPECT_EQ("the refusal's message", "Unable to write to win.ini",
                                   error.Message());
                    accepted = false;
                }
                // Compared both ways: refusing a write the model allows fails just like accepting
                // one it forbids.
                FUZZ_EXPECT_EQ(
                    "write accepted exactly when it reads back and touches no other line",
                    ModelWritable(sectionName, keyName, written), accepted);
                if (!accepted) {
                    FUZZ_EXPECT_EQ("a refused write changes no byte", before,
                                   exists ? ReadDisk(diskName).value_or("(gone)") : "");
                    FUZZ_EXPECT_EQ("a refused write creates no file", exists,
                                   !DirectoryEntries().empty());
                    // Leaves only the switch, so the directory check at the end of the step still
                    // runs after a refusal.
                    break;
                }
                // A file that did not exist is created under the name given to OpenProfile,
                // whatever spelling the flags chose; an existing file keeps its own.
                if (!exists) {
                    diskName = kProfileName;
                    exists = true;
                }
                const std::optional<std::string> after = ReadDisk(diskName);
                FUZZ_EXPECT_EQ("the written file is where it was", true, after.has_value());
                CheckWrite(model, *after, sectionName, keyName, written);
                FUZZ_EXPECT_EQ("the written value reads back", ModelCut(written, 255),
                               ReadProfileText(*ini, section, key, kTextDefault));
                break;
            }
            case Operation::kErase:
            case Operation::kDeleteKey: {
                const std::optional<ModelFile> expected =
                    operation == Operation::kErase ? ModelErase(model, sectionName)
                                                   : ModelDeleteKey(model, sectionName, keyName);
                if (operation == Operation::kErase) {
                    EraseProfileSection(*ini, section);
                } else {
                    DeleteProfileKey(*ini, section, key);
                }
                const std::string after = exists ? ReadDisk(diskName).value_or("(gone)") : "";
                // An empty `expected` means there was nothing to take out, and then the bytes must
                // equal those from before the call. "(gone)" keeps a deleted file from passing as
                // an emptied one.
                FUZZ_EXPECT_EQ("erase or delete: exactly the lines taken out",
                               expected ? expected->Join() : before, after);
                break;
            }
            case Operation::kReadOnly:
                break;
        }
        // The exact set also catches a temporary file left behind, or a second file in another
        // spelling, such as win.ini beside WIN.INI.
        const std::set<std::string> expectedEntries =
            exists ? std::set<std::string>{diskName} : std::set<std::string>{};
        FUZZ_EXPECT_EQ("nothing but the file in the directory", expectedEntries,
                       DirectoryEntries());
    }
    return 0;
}
