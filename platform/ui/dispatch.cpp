// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/events.h"

namespace {

void Report(const Exception& error) noexcept {
    try {
        if (Application != nullptr) {
            Application->ShowException(error);
            return;
        }
    } catch (...) {
        // The report itself failed; the message still must not be lost.
    }
    std::cerr << error.Message() << ".\n";
}

// What the user is shown for a failure that is no Exception of ours: its text when that reads as
// words, never a bare name of the language's own (an out-of-memory error reports itself as
// "std::bad_alloc"). The operations turn their own failures into their messages; this is the last
// line behind them.
std::string MessageOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return "Out of memory";
    }
    const std::string_view text = error.what();
    if (text.find(' ') == std::string_view::npos || text.find("::") != std::string_view::npos) {
        return "Unknown error";
    }
    return std::string(text);
}

}  // namespace

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::exception& error) {
        Report(Exception(MessageOf(error)));
    } catch (...) {
        Report(Exception("Unknown error"));
    }
}
