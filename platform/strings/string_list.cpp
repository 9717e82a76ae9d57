// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/string_list.h"

#include <algorithm>
#include <utility>

#include "platform/strings/collation_order.h"
#include "platform/strings/exceptions.h"
#include "platform/strings/text.h"

// Keeps a list of texts either in the order given or in collation order, as sorted_ says. When it
// is set, AddText and IndexOf use binary search, which relies on the entries being in order, so
// Put and Insert refuse to work. The base class's IndexOf and AddStrings use only the virtual
// Count, Get and Add, and so serve other kinds of list too.
int TStrings::IndexOf(const std::string& text) const {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (SameText(Get(i), text)) {
            return i;
        }
    }
    return -1;
}

void TStrings::AddStrings(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        Add(text);
    }
}

namespace {

// This order has to agree with the one CollationOrder sorts by, or the binary searches would miss
// entries.
bool CollatesBefore(const std::string& a, const std::string& b) {
    return CompareText(a, b) < 0;
}

}  // namespace

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw EStringListError(kListIndexError);
    }
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)];
}

// The text is forwarded only where it is stored, so the comparisons still see it whole. In a
// sorted list of "b" and "d", adding "D" returns 1 and keeps "d".
template <typename Text>
int TStringList::AddText(Text&& text) {
    if (!sorted_) {
        items_.push_back(std::forward<Text>(text));
        return Count() - 1;
    }
    const auto place = std::lower_bound(items_.begin(), items_.end(), text, CollatesBefore);
    if (place != items_.end() && CompareText(*place, text) == 0) {
        return static_cast<int>(place - items_.begin());
    }
    return static_cast<int>(items_.insert(place, std::forward<Text>(text)) - items_.begin());
}

int TStringList::Add(const std::string& text) {
    return AddText(text);
}

int TStringList::Add(std::string&& text) {
    return AddText(std::move(text));
}

void TStringList::AddStrings(std::vector<std::string>&& texts) {
    // Taking the vector over is right only for an empty unsorted list; a sorted one needs AddText
    // to place each text and drop repeats.
    if (!sorted_ && items_.empty()) {
        items_ = std::move(texts);
        return;
    }
    Reserve(Count() + static_cast<int>(texts.size()));
    for (std::string& text : texts) {
        AddText(std::move(text));
    }
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const std::string& text) const {
    if (!sorted_) {
        return TStrings::IndexOf(text);
    }
    // CompareText is 0 exactly when SameText holds, so the first equal entry is the lower bound.
    const auto place = std::lower_bound(items_.begin(), items_.end(), text, CollatesBefore);
    if (place != items_.end() && CompareText(*place, text) == 0) {
        return static_cast<int>(place - items_.begin());
    }
    return -1;
}

void TStringList::Put(int index, const std::string& text) {
    // Tested before the index, so a sorted list reports this error even for an index out of range.
    if (sorted_) {
        throw EStringListError(kSortedListError);
    }
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)] = text;
}

void TStringList::Insert(int index, const std::string& text) {
    if (sorted_) {
        throw EStringListError(kSortedListError);
    }
    // Unlike CheckIndex, this admits Count itself, which inserts at the end.
    if (index < 0 || index > Count()) {
        throw EStringListError(kListIndexError);
    }
    items_.insert(items_.begin() + index, text);
}

void TStringList::SetSorted(bool sorted) {
    // Only going from unsorted to sorted moves entries; switching off leaves them where they are,
    // and later additions are appended.
    if (sorted && !sorted_) {
        // The entries moved once, into their sorted places.
        const std::vector<std::size_t> order = CollationOrder(items_);
        std::vector<std::string> sortedItems;
        // Reserving before the first move means that running out of memory here leaves items_
        // intact.
        sortedItems.reserve(items_.size());
        for (const std::size_t i : order) {
            sortedItems.push_back(std::move(items_[i]));
        }
        items_ = std::move(sortedItems);
    }
    sorted_ = sorted;
}
