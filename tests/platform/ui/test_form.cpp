// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_form.h"

#include <utility>

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using enum TControlKind;

}  // namespace

// Builds a small form from a table of controls and records which of its handlers run. The table
// ties events to handlers by name, and Handlers() supplies functions under the same names, so a
// handler renamed in one place must be renamed in the other. When an event fires, its function
// calls Ran(), which logs the name and then runs what a test has put in Extra. Mouse events also
// leave their coordinates in Mouse. Tests read the log with TakeLog(), which empties it.
TFormDescription TTestForm::Description() {
    // clang-format off
    return TFormDescription{
        .Name = "TestForm",
        .Caption = "Test Form",
        .Left = 120,
        .Top = 80,
        .Width = 300,
        .Height = 240,
        .BorderStyle = TBorderStyle::bsSingle,
        .Controls = {
            {.Name = "GroupBox1", .Kind = GroupBox, .Left = 8, .Top = 8, .Width = 185, .Height = 97, .TabOrder = 0, .Caption = "Group"},
            {.Name = "Label1", .Kind = Label, .Parent = "GroupBox1", .Left = 8, .Top = 20, .Width = 42, .Height = 16, .Caption = "Name:"},
            {.Name = "ComboBox1", .Kind = ComboBox, .Parent = "GroupBox1", .Left = 56, .Top = 16, .Width = 121, .Height = 24, .TabOrder = 0, .Caption = "(none)", .Sorted = true, .DropDownCount = 6, .ItemHeight = 16, .OnChange = "ComboBox1Change"},
            {.Name = "CheckBox1", .Kind = CheckBox, .Parent = "GroupBox1", .Left = 8, .Top = 46, .Width = 150, .Height = 17, .TabOrder = 1, .Caption = "Check me", .OnClick = "CheckBox1Click"},
            {.Name = "RadioButton1", .Kind = RadioButton, .Parent = "GroupBox1", .Left = 8, .Top = 70, .Width = 65, .Height = 17, .TabOrder = 2, .Caption = "One", .Checked = true, .OnClick = "RadioButton1Click"},
            {.Name = "RadioButton2", .Kind = RadioButton, .Parent = "GroupBox1", .Left = 88, .Top = 70, .Width = 65, .Height = 17, .TabOrder = 3, .Caption = "Two", .OnClick = "RadioButton2Click"},
            {.Name = "Button1", .Kind = Button, .Left = 216, .Top = 8, .Width = 73, .Height = 25, .TabOrder = 1, .Caption = "OK", .OnClick = "Button1Click"},
            {.Name = "Button2", .Kind = Button, .Left = 216, .Top = 40, .Width = 73, .Height = 25, .TabOrder = 2, .Caption = "Cancel", .OnClick = "Button2Click"},
            {.Name = "Button3", .Kind = Button, .Left = 216, .Top = 72, .Width = 73, .Height = 25, .TabOrder = 6, .Caption = "Help", .OnClick = "Button3Click"},
            {.Name = "SpinEdit1", .Kind = SpinEdit, .Left = 8, .Top = 112, .Width = 65, .Height = 26, .TabOrder = 3, .Min = 0, .Max = 99, .OnChange = "SpinEdit1Change"},
            {.Name = "SpinEdit2", .Kind = SpinEdit, .Left = 88, .Top = 112, .Width = 57, .Height = 26, .TabOrder = 4, .OnChange = "SpinEdit2Change"},
            {.Name = "ScrollBar1", .Kind = ScrollBar, .Left = 8, .Top = 148, .Width = 121, .Height = 17, .TabOrder = 5, .Min = -1000, .Max = 0, .Value = -1, .SmallChange = 20, .LargeChange = 1, .OnChange = "ScrollBar1Change"},
            {.Name = "Image1", .Kind = Image, .Left = 160, .Top = 112, .Width = 80, .Height = 60, .OnMouseDown = "Image1MouseDown", .OnMouseMove = "Image1MouseMove", .OnMouseUp = "Image1MouseUp"},
        },
        .OnActivate = "FormActivate",
        .OnClose = "FormClose",
    };
    // clang-format on
}

#pragma GCC diagnostic pop

// Delegates, so that the standard form and one built from a test's own description are set up by
// the same code.
TTestForm::TTestForm() : TTestForm(Description()) {}

// The base class gets the description and the handlers first, because the lookups in the body need
// its controls to exist. They go by name and type, so a description passed in should keep the
// names and kinds used here.
TTestForm::TTestForm(const TFormDescription& description) : TForm(description, Handlers()) {
    GroupBox1 = Control<TGroupBox>("GroupBox1");
    Label1 = Control<TLabel>("Label1");
    ComboBox1 = Control<TComboBox>("ComboBox1");
    CheckBox1 = Control<TCheckBox>("CheckBox1");
    RadioButton1 = Control<TRadioButton>("RadioButton1");
    RadioButton2 = Control<TRadioButton>("RadioButton2");
    Button1 = Control<TButton>("Button1");
    Button2 = Control<TButton>("Button2");
    Button3 = Control<TButton>("Button3");
    SpinEdit1 = Control<TSpinEdit>("SpinEdit1");
    SpinEdit2 = Control<TSpinEdit>("SpinEdit2");
    ScrollBar1 = Control<TScrollBar>("ScrollBar1");
    Image1 = Control<TImage>("Image1");
}

// std::exchange hands out the old log and leaves an empty one in a single step. Mouse and Extra
// are not touched, so a test that counts mouse events over several steps must clear Mouse itself.
std::vector<std::string> TTestForm::TakeLog() {
    return std::exchange(Log, {});
}

// The name is logged before the extra work runs, so handlers set off by that work appear after
// this one in the log, and an extra that takes the log finds this name in it.
void TTestForm::Ran(const std::string& name) {
    Log.push_back(name);
    // find() adds no entry for a name without extra work, as operator[] would. The second test
    // below skips an entry holding an empty function, since calling one throws
    // std::bad_function_call.
    const auto extra = Extra.find(name);
    if (extra != Extra.end() && extra->second) {
        extra->second();
    }
}

// The functions capture the form's address, so they may run only while the form lives at that
// address.
THandlers TTestForm::Handlers() {
    THandlers handlers;
    for (const char* name :
         {"FormActivate", "FormClose", "ComboBox1Change", "CheckBox1Click", "RadioButton1Click",
          "RadioButton2Click", "Button1Click", "Button2Click", "Button3Click", "SpinEdit1Change",
          "SpinEdit2Change", "ScrollBar1Change"}) {
        // The name is captured as a pointer, which stays valid after the loop because it points to
        // a string literal.
        handlers.Notify[name] = [this, name] { Ran(name); };
    }
    const auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    // The mouse handlers take arguments and so are set apart from the list above. The event is
    // noted before Ran(), so that extra work already finds it in Mouse. The lambda that formats
    // the point is captured by value, as it is local to this function.
    handlers.Mouse["Image1MouseDown"] = [this, at](TMouseButton, TShiftState, int x, int y) {
        Mouse.push_back("down " + at(x, y));
        Ran("Image1MouseDown");
    };
    handlers.MouseMove["Image1MouseMove"] = [this, at](TShiftState shift, int x, int y) {
        // A move to 5,6 is noted as "move 5,6 held" when the shift state has the left button's
        // bit, otherwise as "move 5,6".
        Mouse.push_back("move " + at(x, y) + ((shift & ssLeft) != 0 ? " held" : ""));
        Ran("Image1MouseMove");
    };
    handlers.Mouse["Image1MouseUp"] = [this, at](TMouseButton, TShiftState, int x, int y) {
        Mouse.push_back("up " + at(x, y));
        Ran("Image1MouseUp");
    };
    return handlers;
}
