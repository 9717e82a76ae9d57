#include <exception>
#include <iostream>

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

}  // namespace

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        Report(error);
    } catch (const std::exception& error) {
        Report(Exception(error.what()));
    } catch (...) {
        Report(Exception("Unknown error"));
    }
}
