#include "platform/strings/string_list.h"

#include <algorithm>
#include <utility>

#include "platform/strings/exceptions.h"
#include "platform/strings/text.h"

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
    if (index < 0 || index > Count()) {
        throw EStringListError(kListIndexError);
    }
    items_.insert(items_.begin() + index, text);
}

void TStringList::SetSorted(bool sorted) {
    if (sorted && !sorted_) {
        // Each entry's collation worked out once rather than at every comparison.
        std::vector<std::pair<std::string, std::string>> keyed;
        keyed.reserve(items_.size());
        for (std::string& item : items_) {
            std::string key = CollationKey(item);
            keyed.emplace_back(std::move(key), std::move(item));
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            items_[i] = std::move(keyed[i].second);
        }
    }
    sorted_ = sorted;
}
