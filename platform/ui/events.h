// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <string>

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TShiftState Shift, int X, int Y)>;

// A form's handlers by name, for the builder to attach to the events its description names.
struct THandlers {
    std::map<std::string, TNotifyEvent> Notify;
    std::map<std::string, TMouseEvent> Mouse;
    std::map<std::string, TMouseMoveEvent> MouseMove;
};

// The form's method `handler` under `name`, for a form class building its handler table.
template <class Form>
void AddNotify(THandlers& handlers, const char* name, Form* form, void (Form::*handler)()) {
    handlers.Notify[name] = [form, handler] { (form->*handler)(); };
}

// Runs a handler of the program. An Exception (or any other exception) leaving it ends it there
// and goes to the application's error report; nothing propagates further.
void Dispatch(const std::function<void()>& handler);
