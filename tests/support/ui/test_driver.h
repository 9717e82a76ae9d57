// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"

// Real input for window tests: each call sends the window system's mouse and key events to the
// control, as a user's hand would, and lets them be processed. Nothing here calls a handler
// directly.
namespace ui_test {

enum class TKey {
    Enter,
    Escape,
    Tab,
    BackTab,
    Backspace,
    Delete,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Space
};

void ShowAndActivate(TForm& form);  // shows the window and makes it the active one
void ActivateAgain(TForm& form);    // another program's window, then back to this one
void CloseByFrame(TForm& form);     // the close a window frame's button sends
// The new size a drag of the window frame gives, frame included, as the window system reports it.
void ResizeByFrame(TForm& form, int width, int height);

void Click(TControl& control);  // left button press and release at the centre
void ClickAt(TControl& control, int x, int y);
void Type(TControl& control, std::string_view text);  // focuses it, then one key per character
void Press(TControl& control, TKey key);
void SelectAllAndType(TControl& control, std::string_view text);

// Keyboard alone: keys go to whatever has the focus in the window, which stays where it is.
void PressKey(TForm& form, TKey key, TShiftState shift = 0);  // ssShift, ssAlt, ssCtrl
void TypeKeys(TForm& form, std::string_view text);
// The name of the control that has the focus in the window; empty when none has.
std::string FocusedControl(const TForm& form);

// Where the caret of a combo box's text is, and what of the text is selected.
struct TCaret {
    int Position = 0;
    std::string Selected;
    bool operator==(const TCaret&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const TCaret& caret) {
        return out << "caret at " << caret.Position << ", selected \"" << caret.Selected << '"';
    }
};
TCaret Caret(const TComboBox& combo);
bool DroppedDown(const TComboBox& combo);  // its list is open
// What a combo box shows, in UTF-8: its field's text, and an entry of its list.
std::string ShownText(const TComboBox& combo);
std::string ShownEntry(const TComboBox& combo, int index);

// What the accessibility interface tells a screen reader of a control: its name, and its role
// by the interface's own word for it ("Button", "CheckBox", "ComboBox", "SpinBox", ...).
struct TAccessible {
    std::string Name;
    std::string Role;
    bool operator==(const TAccessible&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const TAccessible& accessible) {
        return out << '"' << accessible.Name << "\" " << accessible.Role;
    }
};
TAccessible Accessible(const TControl& control);

void PickItem(TComboBox& combo, int index);  // opens the drop-down and clicks the entry
// Drags the addresses ("file:///...") over the control's centre and drops them there, as a file
// manager's drag reaches it; true when the control took the drop.
bool DropAddresses(TControl& control, const std::vector<std::string>& addresses);
void ClickArrow(TScrollBar& bar, bool towardsMax);
void ClickTrough(TScrollBar& bar, bool towardsMax);
void ClickSpinButton(TSpinEdit& spin, bool up);
void FocusAway(TControl& control);  // moves the focus to the next control with Tab

void MouseDown(TImage& image, int x, int y, TMouseButton button = TMouseButton::mbLeft);
void MouseMove(TImage& image, int x, int y);  // with the pressed buttons still held
void MouseUp(TImage& image, int x, int y, TMouseButton button = TMouseButton::mbLeft);

// Whether the window is the program's active one, and whether the user can resize it.
bool IsActive(const TForm& form);
// Whether the window system is told that `dialog` belongs to `owner` (null: to no window).
bool BelongsTo(const TForm& dialog, const TForm* owner);
bool Resizable(const TForm& form);
struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize&) const = default;
};
TSize WindowSize(const TForm& form);  // frame included

// Whether a label's, button's, check box's, radio button's or group box's caption shows whole
// inside the control in the control's font.
bool CaptionFits(const TControl& control);

// What the window shows at a point of an image, as drawn on screen.
TColor ShownPixel(TImage& image, int x, int y);

// The whole image as the screen shows it, in the screen's own pixels: Scale of them to an image
// pixel (2 on a screen scaled by 2).
struct TShownImage {
    int Width = 0;
    int Height = 0;
    double Scale = 1;
    std::vector<TColor> Pixels;  // row by row
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};
TShownImage ShownImage(TImage& image);
// The image painted afresh into a picture of its own, as a grab of it does, not the window.
TShownImage RenderedImage(TImage& image);
// The whole window as last painted, frame left out, and where a control lies in it (in the
// window's layout pixels).
TShownImage ShownWindow(TForm& form);
TRect PlaceInWindow(const TControl& control);

// Runs `action` with the next form that starts a modal loop, once it is shown and active; the
// action's input is processed inside that loop.
void WhenModal(std::function<void(TForm&)> action);

// Runs `action` from the message loop that runs next (Run's or a modal one), for steps that
// must happen while that loop runs.
void InNextLoop(std::function<void()> action);

void ProcessEvents();

}  // namespace ui_test
