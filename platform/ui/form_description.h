// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

// A window's form description: its layout table as data. One builder turns it into controls,
// so a form class holds only its state and handlers.

enum class TControlKind {
    Label,
    Button,
    GroupBox,
    ComboBox,
    CheckBox,
    RadioButton,
    ScrollBar,
    SpinEdit,
    Image
};

enum class TBorderStyle { bsSingle, bsSizeable };

struct TControlDescription {
    std::string Name;
    TControlKind Kind = TControlKind::Label;
    std::string Parent;  // empty: the form itself
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int TabOrder = -1;    // within the parent; -1 for controls that take no focus
    std::string Caption;  // a combo box's initial text
    // What a screen reader says for the control. Empty: the caption; for a combo box or spin
    // edit, the text of the label to its left; for a control with neither, its Name.
    std::string AccessibleName;
    bool Enabled = true;
    bool Checked = false;  // check box, radio button
    bool TabStop = true;
    // Spin edit: MinValue, MaxValue, Value. Scroll bar: Min, Max, Position (Value),
    // SmallChange (arrows), LargeChange (trough).
    int Min = 0;
    int Max = 0;
    int Value = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    // Combo box.
    bool Sorted = false;
    int DropDownCount = 8;
    int ItemHeight = 16;
    // Handlers, by the name the form class gives them.
    std::string OnClick;
    std::string OnChange;
    std::string OnMouseDown;
    std::string OnMouseMove;
    std::string OnMouseUp;
};

struct TFormDescription {
    std::string Name;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    // Client area, or the whole window with its frame when SizeIncludesFrame.
    int Width = 0;
    int Height = 0;
    bool SizeIncludesFrame = false;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    TColor Color = -15;   // the button face, unless a window says otherwise
    int FontHeight = 13;  // pixels
    std::vector<TControlDescription> Controls;
    std::string OnActivate;
    std::string OnClose;
};
