#pragma once

#include <functional>
#include <string_view>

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

void Click(TControl& control);  // left button press and release at the centre
void ClickAt(TControl& control, int x, int y);
void Type(TControl& control, std::string_view text);  // focuses it, then one key per character
void Press(TControl& control, TKey key);
void SelectAllAndType(TControl& control, std::string_view text);

void PickItem(TComboBox& combo, int index);  // opens the drop-down and clicks the entry
void ClickArrow(TScrollBar& bar, bool towardsMax);
void ClickTrough(TScrollBar& bar, bool towardsMax);
void ClickSpinButton(TSpinEdit& spin, bool up);
void FocusAway(TControl& control);  // moves the focus to the next control with Tab

void MouseDown(TImage& image, int x, int y, TMouseButton button = TMouseButton::mbLeft);
void MouseMove(TImage& image, int x, int y);  // with the pressed buttons still held
void MouseUp(TImage& image, int x, int y, TMouseButton button = TMouseButton::mbLeft);

// Whether the window is the program's active one, and whether the user can resize it.
bool IsActive(const TForm& form);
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

// Runs `action` with the next form that starts a modal loop, once it is shown and active; the
// action's input is processed inside that loop.
void WhenModal(std::function<void(TForm&)> action);

// Runs `action` from the message loop that runs next (Run's or a modal one), for steps that
// must happen while that loop runs.
void InNextLoop(std::function<void()> action);

void ProcessEvents();

}  // namespace ui_test
