// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/distinct_names.h"

#include <bit>

namespace {

// About this many names a group: a group's table of slots stays within the first-level cache.
constexpr std::size_t kNamesPerGroup = 256;
// Bits per name of the bitmap that bounds the repeats: few distinct names share a bit.
constexpr std::size_t kBitsPerName = 16;

}  // namespace

DistinctNames::Groups DistinctNames::Group() const {
    const std::size_t count = hashes_.size();
    const int groupBits = std::min(16, static_cast<int>(std::bit_width(count / kNamesPerGroup)));
    const int shift = 32 - groupBits;
    const auto groupOf = [&](std::uint32_t hash) {
        return groupBits == 0 ? 0 : static_cast<std::size_t>(hash >> shift);
    };
    Groups groups;
    groups.starts.assign((std::size_t{1} << groupBits) + 1, 0);
    for (const std::uint32_t hash : hashes_) {
        ++groups.starts[groupOf(hash) + 1];
    }
    for (std::size_t g = 1; g < groups.starts.size(); ++g) {
        groups.starts[g] += groups.starts[g - 1];
    }
    std::vector<std::size_t> next(groups.starts.begin(), groups.starts.end() - 1);
    groups.entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t hash = hashes_[i];
        groups.entries[next[groupOf(hash)]++] = std::uint64_t{hash} << 32 | i;
    }
    return groups;
}

std::size_t DistinctNames::RepeatsAtMost() const {
    const std::size_t bitCount =
        std::bit_ceil(std::max<std::size_t>(64, kBitsPerName * hashes_.size()));
    std::vector<std::uint64_t> bits(bitCount / 64, 0);
    std::size_t marked = 0;  // names whose bit was marked already
    for (const std::uint32_t hash : hashes_) {
        const std::size_t bit = hash & (bitCount - 1);
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        std::uint64_t& word = bits[bit / 64];
        marked += (word & mask) != 0 ? 1 : 0;
        word |= mask;
    }
    return marked;
}

void DistinctNames::Drop(const std::vector<std::size_t>& repeats) {
    if (repeats.empty()) {
        return;
    }
    std::size_t count = 0;
    std::size_t next = 0;  // the next repeat to drop
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        if (next < repeats.size() && repeats[next] == i) {
            ++next;
        } else {
            hashes_[count++] = hashes_[i];
        }
    }
    hashes_.resize(count);
}
