// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// Copies of many short texts in a few large blocks, each copy a view that stays valid as long as
// the arena: one allocation per block instead of one per text.
class TextArena {
  public:
    std::string_view Keep(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        char* copy = Room(text.size());
        std::memcpy(copy, text.data(), text.size());
        return {copy, text.size()};
    }

    // One copy of the three texts one after the other: a line name=value whose name and value
    // are views of it.
    std::string_view KeepJoined(std::string_view first, char separator, std::string_view second) {
        const std::size_t size = first.size() + 1 + second.size();
        char* copy = Room(size);
        std::memcpy(copy, first.data(), first.size());
        copy[first.size()] = separator;
        std::memcpy(copy + first.size() + 1, second.data(), second.size());
        return {copy, size};
    }

  private:
    char* Room(std::size_t size) {
        if (size > room_) {
            const std::size_t block = std::max(size, kBlockSize);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
            free_ = blocks_.back().get();
            room_ = block;
        }
        char* room = free_;
        free_ += size;
        room_ -= size;
        return room;
    }

    static constexpr std::size_t kBlockSize = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t room_ = 0;
};
