// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/collation_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/strings/text.h"

namespace {

// A text's collation key as the sort compares it: its first 16 bytes as two numbers, most
// significant byte first and padded with zeros, then the rest of it. Most comparisons are
// decided by the two numbers, without going to the keys' bytes.
struct TSortKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::size_t offset = 0;  // where the key starts in the keys' buffer
    std::size_t length = 0;
    std::size_t index = 0;  // of the text
};

// Up to 8 bytes as one number, the first the most significant, zeros after the last.
std::uint64_t BigEndianNumber(const char* bytes, std::size_t count) {
    unsigned char padded[8] = {};
    std::memcpy(padded, bytes, std::min<std::size_t>(count, 8));
    std::uint64_t number = 0;
    for (const unsigned char byte : padded) {
        number = (number << 8) | byte;
    }
    return number;
}

}  // namespace

std::vector<std::size_t> CollationOrder(const std::vector<std::string>& texts) {
    std::size_t total = 0;
    for (const std::string& text : texts) {
        total += text.size();
    }
    std::string keys;
    keys.reserve(total);
    std::vector<TSortKey> sortKeys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        TSortKey& key = sortKeys[i];
        key.offset = keys.size();
        key.length = texts[i].size();
        key.index = i;
        AppendCollationKey(texts[i], keys);
        const char* bytes = keys.data() + key.offset;
        key.high = BigEndianNumber(bytes, key.length);
        key.low = BigEndianNumber(bytes + std::min<std::size_t>(key.length, 8),
                                  key.length > 8 ? key.length - 8 : 0);
    }
    // Plain byte order of the keys, a shorter key before a longer one it begins.
    const auto before = [&keys](const TSortKey& a, const TSortKey& b) {
        if (a.high != b.high) {
            return a.high < b.high;
        }
        if (a.low != b.low) {
            return a.low < b.low;
        }
        const std::string_view restA = std::string_view(keys)
                                           .substr(a.offset, a.length)
                                           .substr(std::min<std::size_t>(a.length, 16));
        const std::string_view restB = std::string_view(keys)
                                           .substr(b.offset, b.length)
                                           .substr(std::min<std::size_t>(b.length, 16));
        if (restA != restB) {
            return restA < restB;
        }
        return a.length < b.length;
    };
    std::stable_sort(sortKeys.begin(), sortKeys.end(), before);
    std::vector<std::size_t> order;
    order.reserve(sortKeys.size());
    for (const TSortKey& key : sortKeys) {
        order.push_back(key.index);
    }
    return order;
}
