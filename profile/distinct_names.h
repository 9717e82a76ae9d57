// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/strings/text.h"
#include "profile/folded_name_table.h"

// Tells which of a sequence of names repeat an earlier one, names equal under SameText (letters
// a to z without regard to case) being one name.
//
// The names are hashed as they come, each hash marking a bit of a bitmap a few times larger than
// the names; only names whose bits were marked twice can repeat one, and only those are sorted by
// hash and compared afterwards. A section of many thousands of distinct names then costs one
// bit test per name, in place of a cache miss in a large table or a sort of every hash.
class DistinctNames {
  public:
    // The next name of the sequence.
    void Add(std::string_view name) {
        const std::uint32_t hash = FoldedHash(name);
        hashes_.push_back(hash);
        if (hashes_.size() * kBitsPerName > bits_.size() * 64) {
            Remark(std::max(kFirstBitCount, bits_.size() * 64 * 4));
            return;
        }
        // A name's bit is marked when the next name comes: its word, fetched now, is in the
        // cache by then, where marking it at once would wait for memory on every name.
        __builtin_prefetch(&bits_[(hash & bitMask_) / 64], 1);
        MarkUpTo(hashes_.size() - 1);
    }

    // The indices of the names that repeat an earlier one, ascending. `nameAt(i)` gives the i-th
    // name added again; it is asked only for names whose hashes are equal.
    template <typename NameAt>
    std::vector<std::size_t> Repeats(NameAt nameAt) {
        MarkUpTo(hashes_.size());
        std::vector<std::size_t> repeats;
        if (sharedBits_.empty()) {
            return repeats;
        }
        // The names of a shared bit, by hash and then in the order added.
        std::vector<std::uint64_t> keys = NamesOfSharedBits();
        std::sort(keys.begin(), keys.end());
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
                if (seen) {
                    repeats.push_back(index);
                } else {
                    kept.push_back(index);
                }
            }
        }
        std::sort(repeats.begin(), repeats.end());
        return repeats;
    }

    // Forgets the names at `repeats` (ascending), numbering the others again in their order.
    void Drop(const std::vector<std::size_t>& repeats);

    std::size_t Count() const { return hashes_.size(); }

  private:
    // Each name's hash with its index in the lower half, for the names whose bits were shared.
    std::vector<std::uint64_t> NamesOfSharedBits() const;
    // Bits per name: few enough names share a bit that sorting them costs little.
    static constexpr std::size_t kBitsPerName = 16;
    static constexpr std::size_t kFirstBitCount = 4096;

    void Mark(std::uint32_t hash) {
        const std::size_t bit = hash & bitMask_;
        std::uint64_t& word = bits_[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        if ((word & mask) != 0) {
            sharedBits_.push_back(static_cast<std::uint32_t>(bit));
        }
        word |= mask;
    }
    // Marks the bits of the names before `end` not marked yet.
    void MarkUpTo(std::size_t end) {
        for (; marked_ < end; ++marked_) {
            Mark(hashes_[marked_]);
        }
    }
    // The bitmap made again from the hashes, `bitCount` bits (a power of two) large.
    void Remark(std::size_t bitCount);

    std::vector<std::uint32_t> hashes_;
    std::vector<std::uint64_t> bits_;
    std::size_t bitMask_ = 0;
    std::vector<std::uint32_t> sharedBits_;  // bits marked by more than one name
    std::size_t marked_ = 0;                 // the names whose bits are marked
};
