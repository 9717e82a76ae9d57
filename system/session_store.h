// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The running system's live values for the login session. With $XDG_RUNTIME_DIR set (an absolute
// path) they sit in $XDG_RUNTIME_DIR/backdrop/system-parameters, shared by every program of the
// session; otherwise in this process's memory. The same holds when the runtime directory, the
// store's directory or its file is not the user's own (another owner, writable by others, a
// link): that is said once on standard error. A value that was never set is empty here.

enum class SystemParameter : std::uint8_t {
    kBorder,
    kIconSpacing,
    kScreenSaveTimeOut,
    kGridGranularity,
    kIconTitleWrap,
    kFastTaskSwitch,
};
inline constexpr std::size_t kSystemParameterCount = 6;

struct TSessionValues {
    std::optional<std::int16_t> Parameters[kSystemParameterCount];

    std::optional<std::int16_t>& operator[](SystemParameter p) {
        return Parameters[static_cast<std::size_t>(p)];
    }
    const std::optional<std::int16_t>& operator[](SystemParameter p) const {
        return Parameters[static_cast<std::size_t>(p)];
    }
};

// The values as they are now. A damaged, foreign or unreadable store reads as what it still holds
// of ours (nothing at worst); reading never fails.
TSessionValues ReadSessionValues();

// Applies `change` to the values as they are now and puts the result in place, as one step
// against every other program of the session. False when the store could not be written; it is
// then as it was.
bool UpdateSessionValues(const std::function<void(TSessionValues&)>& change);
