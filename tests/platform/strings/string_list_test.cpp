// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"

namespace {

// Runs a string list through its unsorted and sorted modes and compares returned indexes, whole
// contents and error texts with literal values. Entries copies the content out, so a single
// comparison covers count, order and letter case, while ExpectListError does the same for refused
// calls. A small vector-backed list at the end reaches the look-up that TStrings supplies itself.
std::vector<std::string> Entries(const TStringList& list) {
    return list.Items();
}

// A call that returns normally reaches ADD_FAILURE, which records the failure and lets the test go
// on. An exception of another type is not caught here and fails the calling test.
void ExpectListError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const EStringListError& error) {
        EXPECT_EQ(error.Message(), message);
    }
}

TEST(UnsortedStringList, AddAppendsAndIndexOfFindsTheFirstEqualIgnoringCase) {
    TStringList list;
    EXPECT_EQ(list.Add("Boxes"), 0);
    EXPECT_EQ(list.Add("(None)"), 1);
    EXPECT_EQ(list.Add("boxes"), 2);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"Boxes", "(None)", "boxes"}));
    EXPECT_EQ(list.IndexOf("BOXES"), 0);
    EXPECT_EQ(list.IndexOf("(none)"), 1);
    EXPECT_EQ(list.IndexOf("Box"), -1);
    EXPECT_EQ(list[2], "boxes");
}

TEST(UnsortedStringList, PutInsertAndDeleteKeepTheOrder) {
    TStringList list;
    list.Add("a");
    list.Add("c");
    list.Insert(1, "b");
    // Index 3 equals the count here, so Insert appends: a, b, c becomes a, b, c, d.
    list.Insert(3, "d");
    list.Insert(0, "start");
    list.Put(0, "first");
    // The list is now first, a, b, c, d, so index 2 takes out b.
    list.Delete(2);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"first", "a", "c", "d"}));
}

TEST(SortedStringList, KeepsCollationOrderAndAddsNoDuplicate) {
    TStringList list;
    list.SetSorted(true);
    list.Add("Weave");
    list.Add("boxes");
    list.Add("(None)");
    list.Add("50% Gray");
    EXPECT_EQ(list.Add("BOXES"), 2);  // the index of the text already held
    // The refused "BOXES" leaves the count at four and the spelling that came first, "boxes", in
    // place.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"(None)", "50% Gray", "boxes", "Weave"}));
    EXPECT_EQ(list.IndexOf("weave"), 3);
    EXPECT_EQ(list.IndexOf("Critters"), -1);
}

// Texts handed over add as the same texts copied do, into empty and filled lists of both kinds.
TEST(StringListAddStrings, TextsHandedOverAddAsCopiedOnes) {
    const std::vector<std::string> texts = {"Weave", "boxes", "BOXES", "(None)"};
    for (const bool sorted : {false, true}) {
        for (const std::vector<std::string>& held :
             {std::vector<std::string>{}, std::vector<std::string>{"Boxes", "Critters"}}) {
            SCOPED_TRACE(std::string(sorted ? "sorted" : "unsorted") + ", " +
                         std::to_string(held.size()) + " held");
            TStringList copied;
            TStringList handedOver;
            for (TStringList* list : {&copied, &handedOver}) {
                list->SetSorted(sorted);
                list->AddStrings(held);
            }
            copied.AddStrings(texts);
            // The temporary vector is an rvalue, so its strings may be moved from while texts
            // stays whole for the next round.
            handedOver.AddStrings(std::vector<std::string>(texts));
            EXPECT_EQ(Entries(handedOver), Entries(copied));
            // A sorted list drops the two later spellings of "Boxes".
            const std::size_t dropped = sorted ? (held.empty() ? 1 : 2) : 0;
            // For a sorted list this gives 0 + 4 - 1 = 3 from empty and 2 + 4 - 2 = 4 with "Boxes"
            // already held; an unsorted list takes all four.
            EXPECT_EQ(Entries(copied).size(), held.size() + texts.size() - dropped);
        }
    }
}

TEST(SortedStringList, SwitchingSortingOnSortsAtOnceAndKeepsDuplicates) {
    TStringList list;
    for (const char* text : {"zig", "Alpha", "zag", "alpha", "(None)"}) {
        list.Add(text);
    }
    // "Alpha" and "alpha" compare equal, so they must stay in the order of adding.
    list.SetSorted(true);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"(None)", "Alpha", "alpha", "zag", "zig"}));
    EXPECT_EQ(list.IndexOf("ALPHA"), 1);
    list.SetSorted(false);
    list.Add("aardvark");
    // By collation the text would belong at index 1, after "(None)"; index 5 shows that Add
    // appends again once sorting is off.
    EXPECT_EQ(list[5], "aardvark");
}

TEST(StringListErrors, OutOfRangeAndSortedReplacementAreRefused) {
    TStringList list;
    list.Add("one");
    ExpectListError([&] { list.Get(1); }, "List index out of bounds");
    ExpectListError([&] { list.Get(-1); }, "List index out of bounds");
    ExpectListError([&] { list.Delete(1); }, "List index out of bounds");
    ExpectListError([&] { list.Put(1, "x"); }, "List index out of bounds");
    // Insert accepts an index equal to the count, so with one entry the first refused index is 2,
    // not 1.
    ExpectListError([&] { list.Insert(2, "x"); }, "List index out of bounds");
    list.SetSorted(true);
    // Index 0 exists, so the refusal can come only from the list being sorted.
    ExpectListError([&] { list.Put(0, "x"); }, "Operation not allowed on sorted string list");
    ExpectListError([&] { list.Insert(0, "x"); }, "Operation not allowed on sorted string list");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"one"}));
}

// A list that is not a TStringList gets the linear look-up of the base class.
class VectorStrings : public TStrings {
  public:
    int Count() const override { return static_cast<int>(items.size()); }
    std::string Get(int index) const override { return items.at(static_cast<size_t>(index)); }
    int Add(const std::string& text) override {
        items.push_back(text);
        return Count() - 1;
    }
    // The index must lie within the items, because erase does no range check.
    void Delete(int index) override { items.erase(items.begin() + index); }
    void Clear() override { items.clear(); }
    std::vector<std::string> items;
};

TEST(TStringsIndexOf, ScansForTheFirstSameText) {
    VectorStrings list;
    list.items = {"zeta", "Alpha", "ALPHA"};
    // Both index 1 and index 2 match without regard to case, and the lower one must come back.
    EXPECT_EQ(list.IndexOf("alpha"), 1);
    EXPECT_EQ(list.IndexOf("alph"), -1);
}

}  // namespace
