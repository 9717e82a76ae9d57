// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

// Gives `values` (key and value, each reference taken over) to the settings of `schema` and waits
// until the settings store has them, for what is left of the round of deliveries at most. The
// store's own library may wait far longer (dconf waits 25 s for a service or a bus that does not
// answer), so the writing runs on a thread of its own, which goes on alone when the round's bound
// runs out. False then, with one line said.
bool WriteSettingsWithin(const std::string& desktop, GSettingsSchema* schema,
                         std::vector<std::pair<std::string, GVariant*>> values);
