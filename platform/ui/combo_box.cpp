// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/strings/collation_order.h"
#include "platform/strings/exceptions.h"
#include "platform/strings/text.h"
#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/file_drop.h"

namespace {

constexpr int kMaxLength = static_cast<int>(kMaxTextLength);

// The drop-down list's rows are the layout's item height.
class TItemHeightDelegate : public QStyledItemDelegate {
  public:
    TItemHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

  private:
    int height_;
};

// The text is selected whenever the field gets the focus other than by a click, and when the
// program sets it while the field has the focus, so that typing replaces it. The exception is
// in TComboImpl::ShowText.
class TComboEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    void AcceptDroppedFiles(bool accept) { acceptsFiles_ = accept; }

  protected:
    // A file dropped on the field puts its whole path there, as typing it would: it replaces
    // the text and runs the change handler. Other drops are the field's own (dropped text).
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (acceptsFiles_ && DroppedFilePath(event->mimeData())) {
            event->acceptProposedAction();
            return;
        }
        QLineEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (acceptsFiles_ && DroppedFilePath(event->mimeData())) {
            event->acceptProposedAction();
            return;
        }
        QLineEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        const std::optional<QString> path =
            acceptsFiles_ ? DroppedFilePath(event->mimeData()) : std::nullopt;
        if (!path) {
            QLineEdit::dropEvent(event);
            return;
        }
        event->acceptProposedAction();
        setFocus(Qt::OtherFocusReason);
        selectAll();
        insert(*path);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason) {
            selectAll();
        }
    }

  private:
    bool acceptsFiles_ = false;
};

// Where the caret and the selection of a field are, to be put back after its text is set.
class TCaret {
  public:
    explicit TCaret(const QLineEdit& edit)
        : cursor_(edit.cursorPosition()),
          start_(edit.selectionStart()),
          length_(edit.selectionLength()) {}

    void RestoreIn(QLineEdit& edit) const {
        if (length_ == 0) {
            edit.setCursorPosition(cursor_);
        } else if (cursor_ == start_) {
            edit.setSelection(start_ + length_, -length_);  // selected backwards
        } else {
            edit.setSelection(start_, length_);
        }
    }

  private:
    int cursor_;
    int start_;
    int length_;
};

class TComboImpl : public TControlImpl {
  public:
    TComboImpl(QComboBox* combo, bool sorted) : TControlImpl(combo), sorted_(sorted) {}
    bool Sorted() const { return sorted_; }
    QComboBox* Combo() const { return As<QComboBox>(); }
    QLineEdit* Edit() const { return Combo()->lineEdit(); }

    // Changes the entries without touching the text, the caret or anything the user sees
    // besides the list; `index` is the selected entry afterwards.
    template <class F>
    void ChangeEntries(F&& change, int index) {
        QLineEdit* edit = Edit();
        const QString text = edit->text();
        const TCaret caret(*edit);
        Changes().Silently([&] {
            {
                const QSignalBlocker blocker(Combo());
                std::forward<F>(change)();
                Combo()->setCurrentIndex(index);
            }
            if (edit->text() != text) {
                edit->setText(text);
            }
            caret.RestoreIn(*edit);
        });
    }

    // The program sets the text. While the user types, a text that differs only in letter case
    // (a typed name taking its entry's case) keeps the caret and selection where the typing left
    // them, so the next key goes on from there; any other text is selected when the field has
    // the focus.
    void ShowText(const std::string& bytes) {
        QLineEdit* edit = Edit();
        const QString text = ToQt(bytes);
        const bool typedOn = userEditing_ && SameText(TextBytes(), bytes);
        Remember(text, bytes);
        const TCaret caret(*edit);
        if (!typedOn || edit->text() != text) {  // the same text keeps the user's undo steps
            Changes().Silently([&] { edit->setText(text); });
        }
        if (typedOn) {
            caret.RestoreIn(*edit);
        } else if (edit->hasFocus()) {
            edit->selectAll();
        }
    }

    // The entries' bytes, in the box's order, kept beside the texts Qt shows: reading them
    // back from Qt would cost a model look-up and a conversion each, and could not give back
    // bytes that are not UTF-8.
    std::vector<std::string>& Entries() { return entries_; }
    const std::string& ItemBytes(int index) const {
        return entries_[static_cast<std::size_t>(index)];
    }

    // The field's text as bytes: those it was given while it still shows them (set by the
    // program or picked from the list), else the user's typing in UTF-8.
    std::string TextBytes() const {
        const QString text = Edit()->text();
        if (text == shownText_) {
            return shownBytes_;
        }
        const int current = Combo()->currentIndex();
        if (current >= 0 && text == Combo()->itemText(current)) {
            return ItemBytes(current);
        }
        return CutText(FromQt(text));
    }

    // The user picked an entry: the field shows its text.
    void Picked(int index) {
        if (index >= 0 && index < Combo()->count()) {
            Remember(Combo()->itemText(index), ItemBytes(index));
        }
    }

    // Runs the change handler for one edit of the user's.
    void UserEdited(const TNotifyEvent& handler) {
        const bool outer = std::exchange(userEditing_, true);
        Changes().Changed(handler);
        userEditing_ = outer;
    }

  private:
    void Remember(const QString& text, const std::string& bytes) {
        shownText_ = text;
        shownBytes_ = bytes;
    }

    bool sorted_;
    bool userEditing_ = false;
    QString shownText_;
    std::string shownBytes_;
    std::vector<std::string> entries_;
};

TComboImpl& ComboImpl(const TComboBox& combo) {
    return static_cast<TComboImpl&>(combo.Impl());
}

// The entries of a combo box: in CompareText order when sorted, duplicates kept.
class TComboBoxItems : public TStrings {
  public:
    explicit TComboBoxItems(TComboImpl& impl) : impl_(impl) {}

    int Count() const override { return static_cast<int>(impl_.Entries().size()); }

    std::string Get(int index) const override {
        if (index < 0 || index >= Count()) {
            throw EStringListError(kListIndexError);
        }
        return impl_.ItemBytes(index);
    }

    int Add(const std::string& text) override {
        const std::string entry = CutText(text);
        const int at = PlaceOf(entry);
        int selected = impl_.Combo()->currentIndex();
        if (selected >= at) {
            ++selected;
        }
        impl_.ChangeEntries([&] { impl_.Combo()->insertItem(at, ToQt(entry)); }, selected);
        impl_.Entries().insert(impl_.Entries().begin() + at, entry);
        return at;
    }

    // The same entries in the same places as adding them one by one, but sorted once and put
    // in with one insertion per run of neighbours: Qt changes the shown text on every
    // insertion, and the text, caret and selection are put back once instead of per entry.
    void AddStrings(const std::vector<std::string>& texts) override {
        if (texts.empty()) {
            return;
        }
        std::vector<std::string> entries;
        entries.reserve(texts.size());
        for (const std::string& text : texts) {
            entries.push_back(CutText(text));
        }
        std::vector<std::size_t> order(entries.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        if (impl_.Sorted()) {
            order = CollationOrder(entries);  // stable: duplicates keep the order they came in
        }
        // Runs of new entries, each to go in before the existing entry `at`.
        struct TRun {
            int at;
            QStringList texts;
            std::vector<std::size_t> entries;  // indexes into `entries`
        };
        std::vector<TRun> runs;
        for (const std::size_t i : order) {
            const int at = PlaceOf(entries[i]);
            if (runs.empty() || runs.back().at != at) {
                runs.push_back({at, {}, {}});
            }
            runs.back().texts.append(ToQt(entries[i]));
            runs.back().entries.push_back(i);
        }
        int selected = impl_.Combo()->currentIndex();
        if (selected >= 0) {
            int before = 0;
            for (const TRun& run : runs) {
                if (run.at <= selected) {
                    before += static_cast<int>(run.texts.size());
                }
            }
            selected += before;
        }
        impl_.ChangeEntries(
            [&] {
                // From the last run back, so the places of the earlier runs still hold.
                for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                    impl_.Combo()->insertItems(run->at, run->texts);
                }
            },
            selected);
        // The runs come in the order of their places.
        std::vector<std::string>& kept = impl_.Entries();
        std::vector<std::string> merged;
        merged.reserve(kept.size() + entries.size());
        std::size_t present = 0;
        for (const TRun& run : runs) {
            for (; present < static_cast<std::size_t>(run.at); ++present) {
                merged.push_back(std::move(kept[present]));
            }
            for (const std::size_t i : run.entries) {
                merged.push_back(std::move(entries[i]));
            }
        }
        for (; present < kept.size(); ++present) {
            merged.push_back(std::move(kept[present]));
        }
        kept = std::move(merged);
    }

    void Delete(int index) override {
        if (index < 0 || index >= Count()) {
            return;
        }
        int selected = impl_.Combo()->currentIndex();
        if (selected == index) {
            selected = -1;
        } else if (selected > index) {
            --selected;
        }
        impl_.ChangeEntries([&] { impl_.Combo()->removeItem(index); }, selected);
        impl_.Entries().erase(impl_.Entries().begin() + index);
    }

    void Clear() override {
        impl_.ChangeEntries([&] { impl_.Combo()->clear(); }, -1);
        impl_.Entries().clear();
    }

  private:
    // Where an entry goes among the present ones: at the end when unsorted; when sorted after
    // the entries that sort equal, so duplicates keep the order they came in. The entries are
    // in order, so halving finds the place.
    int PlaceOf(const std::string& entry) const {
        int high = Count();
        if (!impl_.Sorted()) {
            return high;
        }
        int low = 0;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (CompareText(Get(middle), entry) <= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    TComboImpl& impl_;
};

}  // namespace

TComboBox::TComboBox(std::string name, std::unique_ptr<TControlImpl> impl)
    : TControl(std::move(name), std::move(impl)),
      items_(std::make_unique<TComboBoxItems>(ComboImpl(*this))) {}

TComboBox::~TComboBox() = default;

TStrings& TComboBox::Items() {
    return *items_;
}

std::string TComboBox::Text() const {
    return ComboImpl(*this).TextBytes();
}

void TComboBox::AcceptDroppedFiles(bool accept) {
    static_cast<TComboEdit*>(static_cast<TComboImpl&>(Impl()).Edit())->AcceptDroppedFiles(accept);
}

void TComboBox::SetText(const std::string& text) {
    ComboImpl(*this).ShowText(CutText(text));
}

int TComboBox::ItemIndex() const {
    return ComboImpl(*this).Combo()->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    TComboImpl& impl = ComboImpl(*this);
    if (index < -1 || index >= impl.Combo()->count()) {
        index = -1;
    }
    const std::string text = index >= 0 ? impl.ItemBytes(index) : std::string();
    impl.ChangeEntries([] {}, index);
    impl.ShowText(text);
}

std::unique_ptr<TControl> TControlFactory::MakeComboBox(const TControlDescription& d,
                                                        QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setLineEdit(new TComboEdit(combo));
    // Nothing the user types adds entries or is completed; Enter changes nothing.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setDuplicatesEnabled(true);
    combo->setMaxVisibleItems(d.DropDownCount);
    combo->setItemDelegate(new TItemHeightDelegate(d.ItemHeight, combo));
    QLineEdit* edit = combo->lineEdit();
    edit->setMaxLength(kMaxLength);
    // The combo box would otherwise select a matching entry when editing finishes.
    QObject::disconnect(edit, SIGNAL(editingFinished()), combo, nullptr);
    QObject::disconnect(edit, SIGNAL(returnPressed()), combo, nullptr);
    edit->setText(ToQt(CutText(d.Caption)));  // the layout's captions are plain ASCII
    PlaceWidget(*combo, d);

    auto* control = new TComboBox(d.Name, std::make_unique<TComboImpl>(combo, d.Sorted));
    QObject* context = control->Impl().Context();
    QObject::connect(edit, &QLineEdit::textEdited, context, [control] {
        static_cast<TComboImpl&>(control->Impl()).UserEdited(control->OnChange);
    });
    QObject::connect(combo, &QComboBox::activated, context, [control](int index) {
        static_cast<TComboImpl&>(control->Impl()).Picked(index);
        control->Impl().Changes().Changed(control->OnChange);
    });
    return std::unique_ptr<TControl>(control);
}
