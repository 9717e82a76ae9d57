// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/form1_layout.h"

#include "profile/profile_names.h"

// Each line names only what differs from a control's defaults; GCC 12 would warn about every
// member left to its default initialiser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using enum TControlKind;

// All three combo boxes: editable, sorted, six entries shown when dropped down.
constexpr bool kComboSorted = true;
// This bounds what the open list shows at once, not what it holds. FillFileList adds kNoneMarker
// to the files it is given, so eight screen savers make nine entries, of which six are in view.
constexpr int kComboDropDownCount = 6;
// Height of one row in the open list, the same 16 as the labels have; six rows come to 96. The
// closed boxes have their own Height of 24.
constexpr int kComboItemHeight = 16;

// Labels take no focus.
constexpr int kNoTab = -1;

// A control with a Parent is placed from that parent's corner, the others from the window's:
// ScrollBar1 at 8, 40 in GroupBox7 at 184, 264 lies at 192, 304 in the window. TabOrder likewise
// starts again at 0 in each group box, and need not follow the order of the lines: in GroupBox4
// the radio buttons come before ComboBox2. Each group box is listed ahead of its children.
// Designated initialisers must keep the order in which the fields are declared, so a field added
// to a line has to go in its declared place, or the code does not compile.
TFormDescription MakeForm1Description() {
    // clang-format off
    return TFormDescription{
        .Name = "Form1",
        .Caption = "Desktop",
        .Left = 151,
        .Top = 63,
        .Width = 354,
        .Height = 340,
        .SizeIncludesFrame = false,
        .BorderStyle = TBorderStyle::bsSingle,
        .Color = clWhite,
        .FontHeight = 13,
        .Controls = {
            {.Name = "GroupBox1", .Kind = GroupBox, .Left = 8, .Top = 8, .Width = 225, .Height = 70, .TabOrder = 0, .Caption = "Pattern"},
            {.Name = "Label1", .Kind = Label, .Parent = "GroupBox1", .Left = 8, .Top = 16, .Width = 42, .Height = 16, .TabOrder = kNoTab, .Caption = "Name:"},
            {.Name = "ComboBox1", .Kind = ComboBox, .Parent = "GroupBox1", .Left = 56, .Top = 12, .Width = 145, .Height = 24, .TabOrder = 0, .Caption = kInitialComboText, .Sorted = kComboSorted, .DropDownCount = kComboDropDownCount, .ItemHeight = kComboItemHeight},
            {.Name = "Button1", .Kind = Button, .Parent = "GroupBox1", .Left = 64, .Top = 42, .Width = 113, .Height = 22, .TabOrder = 1, .Caption = "Edit Pattern...", .OnClick = "Button1Click"},

            {.Name = "GroupBox2", .Kind = GroupBox, .Left = 8, .Top = 80, .Width = 225, .Height = 41, .TabOrder = 1, .Caption = "Applications"},
            {.Name = "CheckBox1", .Kind = CheckBox, .Parent = "GroupBox2", .Left = 16, .Top = 16, .Width = 185, .Height = 17, .TabOrder = 0, .Caption = "Fast Alt+Tab Switching", .Checked = false, .OnClick = "CheckBox1Click"},

            {.Name = "GroupBox3", .Kind = GroupBox, .Left = 8, .Top = 127, .Width = 337, .Height = 81, .TabOrder = 2, .Caption = "Screen Saver"},
            {.Name = "Label2", .Kind = Label, .Parent = "GroupBox3", .Left = 8, .Top = 24, .Width = 42, .Height = 16, .TabOrder = kNoTab, .Caption = "Name:"},
            {.Name = "Label3", .Kind = Label, .Parent = "GroupBox3", .Left = 8, .Top = 48, .Width = 42, .Height = 16, .TabOrder = kNoTab, .Caption = "Delay:"},
            {.Name = "Label4", .Kind = Label, .Parent = "GroupBox3", .Left = 136, .Top = 56, .Width = 52, .Height = 16, .TabOrder = kNoTab, .Caption = "minutes"},
            {.Name = "Button5", .Kind = Button, .Parent = "GroupBox3", .Left = 248, .Top = 16, .Width = 81, .Height = 25, .TabOrder = 0, .Caption = "Test", .Enabled = false, .OnClick = "Button5Click"},
            {.Name = "Button6", .Kind = Button, .Parent = "GroupBox3", .Left = 248, .Top = 48, .Width = 81, .Height = 25, .TabOrder = 1, .Caption = "Setup", .Enabled = false, .OnClick = "Button6Click"},
            {.Name = "ComboBox3", .Kind = ComboBox, .Parent = "GroupBox3", .Left = 64, .Top = 20, .Width = 145, .Height = 24, .TabOrder = 2, .Caption = kInitialComboText, .Sorted = kComboSorted, .DropDownCount = kComboDropDownCount, .ItemHeight = kComboItemHeight, .OnChange = "ComboBox3Change"},
            {.Name = "SpinEdit1", .Kind = SpinEdit, .Parent = "GroupBox3", .Left = 64, .Top = 48, .Width = 65, .Height = 26, .TabOrder = 3, .Min = 0, .Max = 99, .Value = 0, .OnChange = "SpinEdit1Change"},

            {.Name = "Button2", .Kind = Button, .Left = 264, .Top = 8, .Width = 73, .Height = 25, .TabOrder = 3, .Caption = "OK", .OnClick = "Button2Click"},
            {.Name = "Button3", .Kind = Button, .Left = 264, .Top = 40, .Width = 73, .Height = 25, .TabOrder = 4, .Caption = "Cancel", .OnClick = "Button3Click"},
            {.Name = "Button4", .Kind = Button, .Left = 264, .Top = 72, .Width = 73, .Height = 25, .TabOrder = 5, .Caption = "Help", .OnClick = "Button4Click"},

            {.Name = "GroupBox4", .Kind = GroupBox, .Left = 8, .Top = 208, .Width = 169, .Height = 57, .TabOrder = 6, .Caption = "Wall Paper"},
            {.Name = "Label5", .Kind = Label, .Parent = "GroupBox4", .Left = 8, .Top = 16, .Width = 28, .Height = 16, .TabOrder = kNoTab, .Caption = "File:"},
            {.Name = "ComboBox2", .Kind = ComboBox, .Parent = "GroupBox4", .Left = 40, .Top = 14, .Width = 121, .Height = 24, .TabOrder = 2, .Caption = kInitialComboText, .Sorted = kComboSorted, .DropDownCount = kComboDropDownCount, .ItemHeight = kComboItemHeight, .OnChange = "ComboBox2Change"},
            {.Name = "RadioButton2", .Kind = RadioButton, .Parent = "GroupBox4", .Left = 16, .Top = 38, .Width = 65, .Height = 17, .TabOrder = 0, .Caption = "Center", .Checked = true, .TabStop = true},
            {.Name = "RadioButton1", .Kind = RadioButton, .Parent = "GroupBox4", .Left = 88, .Top = 38, .Width = 57, .Height = 17, .TabOrder = 1, .Caption = "Tile", .Checked = false, .TabStop = false},

            {.Name = "GroupBox5", .Kind = GroupBox, .Left = 184, .Top = 208, .Width = 161, .Height = 57, .TabOrder = 7, .Caption = "Icons"},
            {.Name = "Label6", .Kind = Label, .Parent = "GroupBox5", .Left = 8, .Top = 16, .Width = 55, .Height = 16, .TabOrder = kNoTab, .Caption = "spacing:"},
            {.Name = "SpinEdit4", .Kind = SpinEdit, .Parent = "GroupBox5", .Left = 72, .Top = 12, .Width = 49, .Height = 26, .TabOrder = 0, .Min = 0, .Max = 0, .Value = 0, .OnChange = "SpinEdit4Change"},
            {.Name = "CheckBox2", .Kind = CheckBox, .Parent = "GroupBox5", .Left = 8, .Top = 38, .Width = 97, .Height = 17, .TabOrder = 1, .Caption = "Wrap Title", .Checked = false, .OnClick = "CheckBox2Click"},

            {.Name = "GroupBox6", .Kind = GroupBox, .Left = 8, .Top = 264, .Width = 169, .Height = 65, .TabOrder = 8, .Caption = "Sizing Grid"},
            {.Name = "Label8", .Kind = Label, .Parent = "GroupBox6", .Left = 8, .Top = 16, .Width = 76, .Height = 16, .TabOrder = kNoTab, .Caption = "Granularity:"},
            {.Name = "Label7", .Kind = Label, .Parent = "GroupBox6", .Left = 8, .Top = 40, .Width = 90, .Height = 16, .TabOrder = kNoTab, .Caption = "Border Width:"},
            {.Name = "SpinEdit2", .Kind = SpinEdit, .Parent = "GroupBox6", .Left = 104, .Top = 10, .Width = 57, .Height = 26, .TabOrder = 0, .Min = 0, .Max = 0, .Value = 0, .OnChange = "SpinEdit2Change"},
            {.Name = "SpinEdit3", .Kind = SpinEdit, .Parent = "GroupBox6", .Left = 104, .Top = 34, .Width = 57, .Height = 26, .TabOrder = 1, .Min = 0, .Max = 50, .Value = 0, .OnChange = "SpinEdit3Change"},

            {.Name = "GroupBox7", .Kind = GroupBox, .Left = 184, .Top = 264, .Width = 161, .Height = 65, .TabOrder = 9, .Caption = "Cursor Blink Rate"},
            {.Name = "Label9", .Kind = Label, .Parent = "GroupBox7", .Left = 8, .Top = 24, .Width = 31, .Height = 16, .TabOrder = kNoTab, .Caption = "Slow"},
            {.Name = "Label10", .Kind = Label, .Parent = "GroupBox7", .Left = 104, .Top = 24, .Width = 28, .Height = 16, .TabOrder = kNoTab, .Caption = "Fast"},
            {.Name = "ScrollBar1", .Kind = ScrollBar, .Parent = "GroupBox7", .Left = 8, .Top = 40, .Width = 121, .Height = 17, .TabOrder = 0, .AccessibleName = "Cursor Blink Rate", .Min = -1000, .Max = 0, .Value = -1, .SmallChange = 20, .LargeChange = 1, .OnChange = "ScrollBar1Change"},
        },
        .OnActivate = "FormActivate",
        .OnClose = "FormClose",
    };
    // clang-format on
}

}  // namespace

#pragma GCC diagnostic pop

// The states given here are what the window has before FormActivate loads the real settings, and
// the load relies on some of them. Center starts checked because the load sets Tile alone. Test
// and Setup start disabled until UpdateSaverButtons finds that the chosen screen saver exists. The
// blink bar runs from -1000 to 0, so its position is not the stored rate: BlinkPositionOf and
// BlinkRateOf convert between them on load and on change. Handler and control names must match the
// strings in TForm1::Table.
const TFormDescription& Form1Description() {
    // Built on the first call and kept for later ones, so each further window reuses the same
    // description instead of making the whole list of controls again. C++ guarantees that this
    // initialisation happens once even if two threads arrive together. Waiting for the first call
    // also means that a window made after main has started does not depend on the order in which
    // the source files' globals are initialised.
    static const TFormDescription description = MakeForm1Description();
    // The reference stays valid until the program's statics are destroyed, so a caller can keep it
    // without a copy. It is const because the description is shared: a change made for one window
    // would show up in the next one built from it.
    return description;
}
