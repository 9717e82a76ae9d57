// Names equal but for the case of a to z are one name, at every length; all others stay apart.
#include "profile/folded_name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Upper(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

TEST(FoldedNameTable, NamesEqualButForLetterCaseAreOneAtEveryLength) {
    // Bytes just around the letters, and letters of Windows-1252 that are not folded.
    const std::string alphabet = "azAZ@[`{09 =\xC1\xE1";
    for (std::size_t length = 0; length <= 20; ++length) {
        SCOPED_TRACE(length);
        FoldedNameTable<int> table;
        std::vector<std::string> names;
        for (std::size_t start = 0; start < alphabet.size(); ++start) {
            std::string name;
            for (std::size_t i = 0; i < length; ++i) {
                name += alphabet[(start + i * 5) % alphabet.size()];
            }
            names.push_back(name);
        }
        for (const std::string& name : names) {
            const bool seen = table.Find(name) != nullptr;
            EXPECT_EQ(table.Add(name, 1), !seen) << name;
        }
        for (const std::string& name : names) {
            const std::string upper = Upper(name);
            ASSERT_NE(table.Find(upper), nullptr) << upper;
            EXPECT_TRUE(SameText(table.Find(upper)->name, name));
            EXPECT_FALSE(table.Add(upper, 2)) << upper;
        }
        // "\xC1" and "\xE1" are no pair of cases: both are held.
        if (length == 1) {
            EXPECT_NE(table.Find("\xC1"), table.Find("\xE1"));
        }
    }
}

}  // namespace
