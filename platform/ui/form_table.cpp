// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/form_table.h"

#include <algorithm>
#include <set>
#include <stdexcept>

// Compares the two lists of control names in both directions and throws at the first name that one
// has and the other lacks. A name repeated within one list passes here.
void CheckFormBindings(const TFormDescription& description, const TFormBindings& bindings) {
    const std::string& form = description.Name;
    std::set<std::string> described;
    for (const TControlDescription& d : description.Controls) {
        described.insert(d.Name);
        if (std::ranges::find(bindings.Controls, d.Name) == bindings.Controls.end()) {
            throw std::logic_error("control " + d.Name + " of " + form + " has no member");
        }
    }
    // Needs the set complete, so it runs after the first loop.
    for (const std::string& name : bindings.Controls) {
        if (!described.contains(name)) {
            throw std::logic_error("control " + name + " of " + form + " is not described");
        }
    }
}
