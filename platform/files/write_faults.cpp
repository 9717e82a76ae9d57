// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/write_faults.h"

#include <utility>

namespace {

// Keeps one hook for the whole process, built on first use; an empty hook is not called and means
// no fault.
WriteFaultHook& Hook() {
    static WriteFaultHook hook;
    return hook;
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) {
    Hook() = std::move(hook);
}

int InjectedWriteFault(std::string_view fileName, WriteStep step) {
    const WriteFaultHook& hook = Hook();
    return hook ? hook(fileName, step) : 0;
}
