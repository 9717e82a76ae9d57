// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/strings/text.h"

// A hash of the name, eight bytes at a time, the letters A to Z made small first, so that names
// equal under SameText hash alike.
inline std::uint64_t FoldedWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t low = word & (0x7F * kOnes);
    // The high bit of each byte: set from 'A' on, and from past 'Z' on; ASCII bytes only.
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = (fromA ^ pastZ) & ~word & (0x80 * kOnes);
    return word | upper >> 2;
}

// The bytes of the name from `from` on (fewer than eight) as the low bytes of a word, the rest
// zero (as a copy of them into a zeroed word gives), read with whole loads around them: the copy
// would be a call and a stall on every name.
inline std::uint64_t FoldedTailWord(std::string_view name, std::size_t from) {
    const std::size_t count = name.size() - from;
    const char* const bytes = name.data() + from;
    if constexpr (std::endian::native != std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }
    if (name.size() >= 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + name.size() - 8, 8);
        return word >> (8 * (8 - count));
    }
    if (count >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + count - 4, 4);
        return std::uint64_t{low} | std::uint64_t{high} << (8 * (count - 4));
    }
    const auto byte = [&](std::size_t at) {
        return std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
    };
    return byte(0) | byte(count / 2) | byte(count - 1);
}

inline std::uint32_t FoldedHash(std::string_view name) {
    const auto mix = [](std::uint64_t value) {
        value *= 0xBF58476D1CE4E5B9ull;
        return value ^ value >> 31;
    };
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        hash = mix(hash ^ FoldedWord(word));
    }
    if (i < name.size()) {
        hash = mix(hash ^ FoldedWord(FoldedTailWord(name, i)));
    }
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

// Names in the order first added, each with a value, where names equal under SameText (letters
// a to z without regard to case) are one name. Flat and open-addressed, so that sections of many
// thousands of keys stay cheap to index. The names are views: their bytes must outlive the table.
template <typename Value>
class FoldedNameTable {
  public:
    struct Entry {
        std::string_view name;
        Value value;
    };

    explicit FoldedNameTable(std::size_t expectedNames = 0) : slots_(SlotCountFor(expectedNames)) {
        entries_.reserve(expectedNames);
    }

    // Adds the name with its value and returns true; false when an equal name is held already.
    bool Add(std::string_view name, const Value& value) {
        return AddNew(name, [&] { return Entry{name, value}; });
    }

    // As Add, the entry made by `make` (a name equal to `name`, and its value) only when the
    // name is new: the caller can keep its own copy of the name for the view.
    template <typename Make>
    bool AddNew(std::string_view name, Make make) {
        if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
            Rehash(slots_.size() * 2);
        }
        const std::uint32_t hash = FoldedHash(name);
        Slot& slot = slots_[Locate(name, hash)];
        if (slot.entry != 0) {
            return false;
        }
        entries_.push_back(make());
        slot = {hash, static_cast<std::uint32_t>(entries_.size())};
        return true;
    }

    // The entry of the name held equal to `name`, or null.
    const Entry* Find(std::string_view name) const {
        const Slot& slot = slots_[Locate(name, FoldedHash(name))];
        return slot.entry == 0 ? nullptr : &entries_[slot.entry - 1];
    }

    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // 0 for an empty slot, else the entry's index plus one
    };

    static std::size_t SlotCountFor(std::size_t names) {
        std::size_t count = 16;
        while (count * 3 < names * 4) {
            count *= 2;
        }
        return count;
    }

    std::size_t Locate(std::string_view name, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.entry == 0 ||
                (slot.hash == hash && SameText(entries_[slot.entry - 1].name, name))) {
                return i;
            }
        }
    }

    void Rehash(std::size_t slotCount) {
        std::vector<Slot> old(slotCount);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry != 0) {
                std::size_t i = slot.hash & mask;
                while (slots_[i].entry != 0) {
                    i = (i + 1) & mask;
                }
                slots_[i] = slot;
            }
        }
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};
