// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/strings/text.h"

// Tells which of a sequence of names are the first of their name, names equal under SameText
// (letters a to z without regard to case) being one name.
//
// The names are hashed as they come and told apart afterwards by sorting the hashes, instead of
// being looked up one by one in a table: a section of many thousands of keys then costs a few
// passes over one array in place of a cache miss in a large table for every key.
class DistinctNames {
  public:
    // The next name of the sequence.
    void Add(std::string_view name);

    // True at the index of each first occurrence. `nameAt(i)` gives the i-th name added again;
    // it is asked only for names whose hashes are equal.
    template <typename NameAt>
    std::vector<bool> FirstOccurrences(NameAt nameAt) const {
        std::vector<bool> first(keys_.size(), false);
        const std::vector<std::uint64_t> keys = SortedByHash();
        std::vector<std::size_t> kept;  // the first occurrences among the names of one hash
        for (std::size_t k = 0; k < keys.size();) {
            const std::uint64_t hash = keys[k] >> 32;
            kept.clear();
            for (; k < keys.size() && keys[k] >> 32 == hash; ++k) {
                const std::size_t index = keys[k] & 0xFFFFFFFFu;
                bool seen = false;
                for (std::size_t e = 0; e < kept.size() && !seen; ++e) {
                    seen = SameText(nameAt(kept[e]), nameAt(index));
                }
                if (!seen) {
                    kept.push_back(index);
                    first[index] = true;
                }
            }
        }
        return first;
    }

    // Forgets every name but those `kept` marks, which are numbered again in their order.
    void KeepOnly(const std::vector<bool>& kept);

  private:
    // Names of one hash are in the order added.
    std::vector<std::uint64_t> SortedByHash() const;

    std::vector<std::uint64_t> keys_;  // each name's hash in the upper half, its index below
};
