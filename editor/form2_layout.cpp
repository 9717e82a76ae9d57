// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form2_layout.h"

#include <algorithm>

namespace {

using enum TControlKind;

// Labels and images take no focus.
constexpr int kNoTab = -1;

// Each line names only what differs from a control's defaults; GCC 12 would warn about every
// member left to its default initialiser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The window as the Desktop window's dialog has it. The font stands in for the 16-bit
// platform's "System" font at 13 pixels.
TFormDescription DialogDescription() {
    // clang-format off
    return TFormDescription{
        .Name = "Form2",
        .Caption = "Desktop - Edit Pattern",
        .Left = 204,
        .Top = 96,
        .Width = 356,
        .Height = 226,
        .SizeIncludesFrame = false,
        .BorderStyle = TBorderStyle::bsSingle,
        .FontHeight = 13,
        .Controls = {
            {.Name = "Label1", .Kind = Label, .Left = 8, .Top = 16, .Width = 38, .Height = 16, .TabOrder = kNoTab, .Caption = "Name"},
            {.Name = "Label2", .Kind = Label, .Left = 8, .Top = 54, .Width = 49, .Height = 16, .TabOrder = kNoTab, .Caption = "Sample"},
            {.Name = "Image1", .Kind = Image, .Left = 104, .Top = 48, .Width = 160, .Height = 170, .TabOrder = kNoTab, .AccessibleName = "Pattern grid", .OnMouseDown = "Image1MouseDown", .OnMouseMove = "Image1MouseMove", .OnMouseUp = "Image1MouseUp"},
            {.Name = "Image2", .Kind = Image, .Left = 8, .Top = 72, .Width = 89, .Height = 145, .TabOrder = kNoTab, .AccessibleName = "Sample"},
            {.Name = "ComboBox1", .Kind = ComboBox, .Left = 96, .Top = 8, .Width = 169, .Height = 24, .TabOrder = 0, .Caption = "", .Sorted = true, .DropDownCount = 6, .ItemHeight = 16, .OnChange = "ComboBox1Change"},
            {.Name = "Button1", .Kind = Button, .Left = 280, .Top = 8, .Width = 73, .Height = 25, .TabOrder = 1, .Caption = "OK", .OnClick = "Button1Click"},
            {.Name = "Button2", .Kind = Button, .Left = 280, .Top = 40, .Width = 73, .Height = 25, .TabOrder = 2, .Caption = "Cancel", .OnClick = "Button2Click"},
            {.Name = "Button3", .Kind = Button, .Left = 280, .Top = 80, .Width = 73, .Height = 25, .TabOrder = 3, .Caption = "Help", .OnClick = "Button3Click"},
            {.Name = "Button4", .Kind = Button, .Left = 280, .Top = 128, .Width = 73, .Height = 25, .TabOrder = 4, .Caption = "Add", .Enabled = false, .OnClick = "Button4Click"},
            {.Name = "Button5", .Kind = Button, .Left = 280, .Top = 160, .Width = 73, .Height = 25, .TabOrder = 5, .Caption = "Change", .Enabled = false, .OnClick = "Button5Click"},
            {.Name = "Button6", .Kind = Button, .Left = 280, .Top = 192, .Width = 73, .Height = 25, .TabOrder = 6, .Caption = "Remove", .Enabled = false, .OnClick = "Button6Click"},
        },
        .OnActivate = "FormActivate",
        .OnClose = "FormClose",
    };
    // clang-format on
}

#pragma GCC diagnostic pop

TControlDescription& ControlNamed(TFormDescription& description, const char* name) {
    return *std::ranges::find(description.Controls, name, &TControlDescription::Name);
}

}  // namespace

TFormDescription Form2Description(TEditorHost host) {
    TFormDescription description = DialogDescription();
    if (host == TEditorHost::StandaloneProgram) {
        // patternpad's own window: placed a pixel apart, sized frame included, sizeable, and
        // its Help button does nothing.
        description.Left = 203;
        description.Top = 97;
        description.Width = 364;
        description.Height = 253;
        description.SizeIncludesFrame = true;
        description.BorderStyle = TBorderStyle::bsSizeable;
        ControlNamed(description, "Button3").OnClick.clear();
    }
    return description;
}
