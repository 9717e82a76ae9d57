// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

// A list of texts that something can be appended to: a string list, or a combo box's entries.
class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;  // EStringListError when out of range
    virtual int Add(const std::string& text) = 0;  // the index the text landed at
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Adds the texts as Add would one after the other; a list that can do it in one step does.
    virtual void AddStrings(const std::vector<std::string>& texts);
    // As above, for texts the caller no longer needs: a list that keeps them as they are takes
    // them over instead of copying.
    virtual void AddStrings(std::vector<std::string>&& texts) { AddStrings(std::as_const(texts)); }
    // First entry equal to `text`, the letters a to z compared without regard to case; -1 if none.
    virtual int IndexOf(const std::string& text) const;

    std::string operator[](int index) const { return Get(index); }
};

// An ordered list of texts. Unsorted: Add appends. Sorted: entries kept in CompareText order and
// a text already held is not added again.
class TStringList : public TStrings {
  public:
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    int Add(const std::string& text) override;
    int Add(std::string&& text);  // as Add, moving the text in
    using TStrings::AddStrings;
    void AddStrings(std::vector<std::string>&& texts) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    int IndexOf(const std::string& text) const override;

    // Replaces entry `index`; refused on a sorted list.
    void Put(int index, const std::string& text);
    // Inserts at `index` (0..Count); refused on a sorted list.
    void Insert(int index, const std::string& text);

    bool Sorted() const { return sorted_; }
    // Switching sorting on sorts the entries at once (duplicates that sort equal are kept).
    void SetSorted(bool sorted);

    const std::vector<std::string>& Items() const { return items_; }
    // Room for `count` entries in all, so that adding up to that many moves none.
    void Reserve(int count) { items_.reserve(static_cast<std::size_t>(count < 0 ? 0 : count)); }

  private:
    void CheckIndex(int index) const;
    template <typename Text>
    int AddText(Text&& text);

    std::vector<std::string> items_;
    bool sorted_ = false;
};
