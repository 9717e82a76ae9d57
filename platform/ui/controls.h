// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/strings/string_list.h"
#include "platform/ui/events.h"

struct TControlDescription;
class TControlImpl;  // the Qt side, private to the platform layer

class TControl {
  public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    bool Focused() const;
    void SetFocus();

    TControlImpl& Impl() const { return *impl_; }

  protected:
    TControl(std::string name, std::unique_ptr<TControlImpl> impl);

  private:
    friend class TControlFactory;  // the form builder's maker of controls

    std::string name_;
    std::unique_ptr<TControlImpl> impl_;
};

class TLabel : public TControl {
  public:
    using TControl::TControl;
    std::string Caption() const;
};

class TGroupBox : public TControl {
  public:
    using TControl::TControl;
    std::string Caption() const;
};

class TButton : public TControl {
  public:
    using TControl::TControl;
    std::string Caption() const;
    TNotifyEvent OnClick;
};

class TCheckBox : public TControl {
  public:
    using TControl::TControl;
    std::string Caption() const;
    bool Checked() const;
    void SetChecked(bool checked);  // runs OnClick when the state changes
    TNotifyEvent OnClick;           // every change of the state, by the user or from code
};

class TRadioButton : public TControl {
  public:
    using TControl::TControl;
    std::string Caption() const;
    bool Checked() const;
    void SetChecked(bool checked);  // checking one clears the others of its group
    TNotifyEvent OnClick;
};

// An editable drop-down combo box. Setting its text from code runs nothing; OnChange runs for the
// user's edits and picks only.
class TComboBox : public TControl {
  public:
    TComboBox(std::string name, std::unique_ptr<TControlImpl> impl);
    ~TComboBox() override;

    // The entries: in case-insensitive order when sorted, duplicates kept; Delete outside the
    // list does nothing; texts cut to 255 characters.
    TStrings& Items();
    std::string Text() const;
    void SetText(const std::string& text);
    // A file dropped on the field (from a file manager) puts its whole path there, as typed.
    void AcceptDroppedFiles(bool accept);
    int ItemIndex() const;         // the selected entry, -1 for none; typing does not clear it
    void SetItemIndex(int index);  // the text becomes the entry's text; runs nothing
    TNotifyEvent OnChange;

  private:
    std::unique_ptr<TStrings> items_;
};

class TScrollBar : public TControl {
  public:
    using TControl::TControl;
    int Min() const;
    int Max() const;
    int Position() const;
    void SetPosition(int position);  // brought into Min..Max; OnChange when it changes
    int SmallChange() const;         // arrow step
    int LargeChange() const;         // trough step
    TNotifyEvent OnChange;           // every change of the position
};

// A numeric field with up/down buttons. Bounded by MinValue..MaxValue only when they differ.
class TSpinEdit : public TControl {
  public:
    using TControl::TControl;
    int MinValue() const;
    int MaxValue() const;
    // The typed number, unbounded while typing; MinValue when the text is not an integer.
    int Value() const;
    void SetValue(int value);  // bounded; OnChange when the shown text changes
    std::string Text() const;
    TNotifyEvent OnChange;  // every change of the text
};

// Shows its picture, a bitmap of the image's size created the first time it is drawn on.
class TImage : public TControl {
  public:
    TImage(std::string name, std::unique_ptr<TControlImpl> impl);
    ~TImage() override;
    TBitmap& Picture();
    bool HasPicture() const { return picture_ != nullptr; }
    TCanvas& Canvas() { return Picture().Canvas(); }
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;  // with or without a button held; also outside while held
    TMouseEvent OnMouseUp;

  private:
    std::unique_ptr<TBitmap> picture_;
};
