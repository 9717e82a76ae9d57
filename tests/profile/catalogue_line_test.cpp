#include <gtest/gtest.h>

#include <string>

#include "profile/profile.h"

namespace {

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
}

}  // namespace
