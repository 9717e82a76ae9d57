// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "system/session_store.h"

// The session store's text: one line "name=value" for each value that is set.

// Lines that are not ours, or hold a value out of range, are passed over.
TSessionValues ParseStore(std::string_view bytes);

std::string FormatStore(const TSessionValues& values);
