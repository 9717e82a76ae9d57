// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/strings/text.h"
#include "profile/folded_name_table.h"

// Tells which of a sequence of names repeat an earlier one, names equal under SameText (letters
// a to z without regard to case) being one name.
//
// Only the names' hashes are kept as they come. To find the repeats they are parted by their
// high bits into groups of a few hundred, in the order added, and each group is told apart in a
// small table that stays in the cache; only names of equal hash are compared. A section of many
// thousands of names then costs two passes over its hashes, in place of a cache miss a name in
// one large table.
class DistinctNames {
  public:
    // The next name of the sequence.
    void Add(std::string_view name) { hashes_.push_back(FoldedHash(name)); }

    // The indices of the names that repeat an earlier one, ascending. `nameAt(i)` gives the i-th
    // name added again; it is asked only for names whose hashes are equal.
    template <typename NameAt>
    std::vector<std::size_t> Repeats(NameAt nameAt) const {
        std::vector<std::size_t> repeats;
        if (hashes_.size() < 2) {
            return repeats;
        }
        const Groups groups = Group();
        std::vector<std::uint32_t> table;  // a group's entries by hash: 0 empty, else entry + 1
        for (std::size_t g = 0; g + 1 < groups.starts.size(); ++g) {
            const std::uint64_t* const entries = groups.entries.data() + groups.starts[g];
            const std::size_t count = groups.starts[g + 1] - groups.starts[g];
            if (count < 2) {
                continue;
            }
            // Four slots a name or more: a name's first slot is mostly free, so that the search
            // seldom goes on to the next and its branch is foreseen.
            const std::size_t mask = std::bit_ceil(4 * count) - 1;
            table.assign(mask + 1, 0);
            for (std::size_t e = 0; e < count; ++e) {
                const std::uint32_t hash = static_cast<std::uint32_t>(entries[e] >> 32);
                const std::size_t index = entries[e] & 0xFFFFFFFFu;
                std::size_t slot = hash & mask;
                bool seen = false;
                for (; table[slot] != 0 && !seen; slot = (slot + 1) & mask) {
                    const std::uint64_t held = entries[table[slot] - 1];
                    seen =
                        held >> 32 == hash && SameText(nameAt(held & 0xFFFFFFFFu), nameAt(index));
                }
                if (seen) {
                    repeats.push_back(index);
                } else {
                    table[slot] = static_cast<std::uint32_t>(e + 1);
                }
            }
        }
        std::sort(repeats.begin(), repeats.end());
        return repeats;
    }

    // No fewer than the names that repeat an earlier one, found far more cheaply than they are:
    // the names whose bit, in a bitmap a few times larger than the names, an earlier one marked.
    std::size_t RepeatsAtMost() const;

    // Forgets the names at `repeats` (ascending), numbering the others again in their order.
    void Drop(const std::vector<std::size_t>& repeats);

    std::size_t Count() const { return hashes_.size(); }

  private:
    // Each name's hash with its index in the lower half, parted by the hash's high bits; within
    // a group the names stay in the order added. Group g is entries[starts[g], starts[g + 1]).
    struct Groups {
        std::vector<std::uint64_t> entries;
        std::vector<std::size_t> starts;
    };
    Groups Group() const;

    std::vector<std::uint32_t> hashes_;
};
