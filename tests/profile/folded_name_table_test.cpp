// SPDX-License-Identifier: GPL-3.0-or-later
// Names equal but for the case of a to z are one name, at every length; all others stay apart.
#include "profile/folded_name_table.h"

#include <gtest/gtest.h>

#include "profile/distinct_names.h"

#include <deque>
#include <functional>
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

// Gathering the names and telling them apart afterwards finds the same repeats as the
// table does adding them one by one, for names that repeat in any case and at any distance.
TEST(DistinctNames, RepeatsAreThoseTheTableRefuses) {
    const std::string alphabet = "azAZ@[`{09 =\xC1\xE1";
    for (std::size_t length = 0; length <= 20; ++length) {
        SCOPED_TRACE(length);
        std::vector<std::string> names;
        for (std::size_t start = 0; start < 3 * alphabet.size(); ++start) {
            std::string name;
            for (std::size_t i = 0; i < length; ++i) {
                name += alphabet[(start * 3 + i * 5) % alphabet.size()];
            }
            names.push_back(start % 2 == 0 ? name : Upper(name));
        }
        FoldedNameTable<int> table;
        DistinctNames distinct;
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!table.Add(names[i], 1)) {
                expected.push_back(i);
            }
            distinct.Add(names[i]);
        }
        EXPECT_EQ(distinct.Repeats([&](std::size_t i) { return names[i]; }), expected);
    }
}

// Sequences of sizes around the ones at which the names are parted into more groups, the repeats
// at several distances and in both cases: the repeats are those the table refuses, and the cheap
// bound is never below them.
TEST(DistinctNames, RepeatsAndTheirBoundAtTheSizesWhereGroupsAreParted) {
    struct Case {
        const char* what;
        std::size_t names;
        std::function<std::string(std::size_t)> nameAt;
    };
    const auto numbered = [](std::size_t i) { return "Key" + std::to_string(i); };
    const std::vector<Case> cases = {
        {"all distinct", 0, numbered},
        {"each twice, the second in capitals", 0,
         [&](std::size_t i) { return i % 2 == 0 ? numbered(i / 2) : Upper(numbered(i / 2)); }},
        {"repeats far back", 0,
         [&](std::size_t i) { return i % 3 == 2 ? Upper(numbered(i / 7)) : numbered(i); }},
        {"one name over and over", 0, [](std::size_t i) { return i % 2 == 0 ? "k" : "K"; }},
    };
    for (const std::size_t size : {1u, 2u, 255u, 256u, 257u, 511u, 512u, 513u, 1024u, 4097u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size) + " names");
            std::vector<std::string> names;
            FoldedNameTable<int> table;
            DistinctNames distinct;
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < size; ++i) {
                names.push_back(c.nameAt(i));
            }
            for (std::size_t i = 0; i < size; ++i) {
                if (!table.Add(names[i], 1)) {
                    expected.push_back(i);
                }
                distinct.Add(names[i]);
            }
            EXPECT_EQ(distinct.Repeats([&](std::size_t i) { return names[i]; }), expected);
            EXPECT_GE(distinct.RepeatsAtMost(), expected.size());
            if (std::string(c.what) == "one name over and over") {
                EXPECT_EQ(distinct.RepeatsAtMost(), size - 1);
            }
        }
    }
}

// Enough names that they are parted into many groups and many distinct ones share a bit of the
// bound's bitmap; repeats at every distance, in both cases; then the repeats dropped and more
// names added.
TEST(DistinctNames, ManyNamesFindTheirRepeatsAlsoAfterTheRepeatsAreDropped) {
    std::vector<std::string> names;  // the names still held, in order
    std::vector<std::size_t> expected;
    std::deque<std::string> everyName;  // where the table's views of the names stay put
    FoldedNameTable<int> table;
    DistinctNames distinct;
    const auto add = [&](std::string name) {
        const std::string& held = everyName.emplace_back(std::move(name));
        if (!table.Add(held, 1)) {
            expected.push_back(names.size());
        }
        names.push_back(held);
        distinct.Add(held);
    };
    const auto nameOf = [](std::size_t i) { return "Name " + std::to_string(i * 7919 % 100003); };
    for (std::size_t i = 0; i < 60000; ++i) {
        add(i % 5 == 4 ? Upper(nameOf(i * 2654435761u % i)) : nameOf(i));
    }
    ASSERT_GT(expected.size(), 10000u);
    ASSERT_EQ(distinct.Repeats([&](std::size_t i) { return names[i]; }), expected);
    EXPECT_GE(distinct.RepeatsAtMost(), expected.size());

    distinct.Drop(expected);
    std::vector<std::string> kept;
    for (std::size_t i = 0, next = 0; i < names.size(); ++i) {
        if (next < expected.size() && expected[next] == i) {
            ++next;
        } else {
            kept.push_back(names[i]);
        }
    }
    names = kept;
    expected.clear();
    for (std::size_t i = 60000; i < 80000; ++i) {
        add(i % 3 == 0 ? nameOf(i - 60000) : nameOf(i));
    }
    EXPECT_EQ(distinct.Count(), names.size());
    EXPECT_EQ(distinct.Repeats([&](std::size_t i) { return names[i]; }), expected);
}

}  // namespace
