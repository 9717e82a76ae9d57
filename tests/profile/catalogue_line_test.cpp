// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/strings/string_list.h"
#include "profile/profile.h"

namespace {

// Checks how a line is split into name and value, and how a name is found again from its value.
// The split is at the first separator; without one the whole line counts as the value and the name
// is empty. NameOfValue relies on the same split.
TEST(CatalogueLine, TextBeforeAndTextAfterSplitAtTheFirstSeparator) {
    struct Case {
        std::string line, before, after;
    };
    const Case cases[] = {
        {"Boxes=127 65 65 65 65 65 127 0", "Boxes", "127 65 65 65 65 65 127 0"},
        {"a=b=c", "a", "b=c"},
        {"no separator", "", "no separator"},
        {"=value", "", "value"},
        {"name=", "name", ""},
        {"=", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextBefore(c.line, '='), c.before) << c.line;
        EXPECT_EQ(TextAfter(c.line, '='), c.after) << c.line;
    }
    EXPECT_EQ(TextBefore("x y", ' '), "x");
    EXPECT_EQ(TextAfterView("a=b=c", '='), "b=c");
    // The 300 characters after the separator come back as 255, the longest value returned.
    EXPECT_EQ(TextAfterView("k=" + std::string(300, 'v'), '=').size(), 255u);
}

// The first line holding exactly the value names it; the value is compared as TextAfter cuts it.
TEST(CatalogueLine, NameOfValueIsTheNameOfTheFirstLineHoldingIt) {
    TStringList lines;
    for (const std::string& line :
         {std::string("Boxes=1 2"), std::string("Weave=3 4"), std::string("Copy=3 4"),
          std::string("3 4"), "Long=" + std::string(300, 'v')}) {
        lines.Add(line);
    }
    // Three lines hold "3 4", the last of them without a name; the first, Weave, wins.
    EXPECT_EQ(NameOfValue(lines, "3 4"), std::optional<std::string>("Weave"));
    EXPECT_EQ(NameOfValue(lines, "1 2"), std::optional<std::string>("Boxes"));
    EXPECT_EQ(NameOfValue(lines, std::string(255, 'v')), std::optional<std::string>("Long"));
    // "1" merely begins the value "1 2", and a partial match does not count.
    EXPECT_EQ(NameOfValue(lines, "1"), std::nullopt);
    EXPECT_EQ(NameOfValue(TStringList(), ""), std::nullopt);
}

}  // namespace
