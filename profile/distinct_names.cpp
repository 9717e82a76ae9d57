// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/distinct_names.h"

#include "profile/folded_name_table.h"

void DistinctNames::Add(std::string_view name) {
    keys_.push_back(std::uint64_t{FoldedHash(name)} << 32 | keys_.size());
}

// A byte of the hash at a time, each pass stable.
std::vector<std::uint64_t> DistinctNames::SortedByHash() const {
    std::vector<std::uint64_t> keys = keys_;
    std::vector<std::uint64_t> sorted(keys.size());
    for (int shift = 32; shift < 64; shift += 8) {
        std::size_t start[257] = {};
        for (const std::uint64_t key : keys) {
            ++start[(key >> shift & 0xFF) + 1];
        }
        for (std::size_t b = 1; b < 257; ++b) {
            start[b] += start[b - 1];
        }
        for (const std::uint64_t key : keys) {
            sorted[start[key >> shift & 0xFF]++] = key;
        }
        keys.swap(sorted);
    }
    return keys;
}

void DistinctNames::KeepOnly(const std::vector<bool>& kept) {
    std::size_t count = 0;
    for (const std::uint64_t key : keys_) {
        if (kept[key & 0xFFFFFFFFu]) {
            keys_[count] = (key & ~std::uint64_t{0xFFFFFFFFu}) | count;
            ++count;
        }
    }
    keys_.resize(count);
}
