// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/strings/collation_order.h"
#include "platform/strings/text.h"

namespace {

// What the order must be: a stable sort with CompareText.
std::vector<std::size_t> ReferenceOrder(const std::vector<std::string>& texts) {
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareText(texts[a], texts[b]) < 0;
    });
    return order;
}

// Texts that share their first 8 or 16 bytes and differ just before, at or after them, in
// length or letter case, with NUL and high bytes, and duplicates that must keep their order.
TEST(CollationOrder, IsAStableSortByCompareTextAcrossTheFirstSixteenBytes) {
    const std::string stems[] = {"", "Pattern ", "pattern 0123456", "PATTERN 01234567"};
    const std::string tails[] = {"",
                                 "a",
                                 "A",
                                 "b",
                                 std::string(1, '\0'),
                                 "\xE4",
                                 "\xFF",
                                 "a0",
                                 "0",
                                 std::string("a\0b", 3),
                                 "zz",
                                 "ZZZZZZZZZZ",
                                 "abcdefghijklmnopq"};
    std::vector<std::string> texts;
    for (const std::string& stem : stems) {
        for (const std::string& tail : tails) {
            texts.push_back(stem + tail);
            texts.push_back(stem.substr(0, stem.size() / 2) + tail);
        }
    }
    std::reverse(texts.begin(), texts.end());
    texts.insert(texts.end(), texts.begin(), texts.begin() + 10);  // duplicates, after
    EXPECT_EQ(CollationOrder(texts), ReferenceOrder(texts));
    EXPECT_TRUE(CollationOrder({}).empty());
}

}  // namespace
