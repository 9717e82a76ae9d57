// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/ui/form_description.h"

// The label that names a combo box or spin edit: the nearest control to its left in the same
// parent on its row (a label closer to its top than the label's height, any other control
// reaching into its height), when that control is a label.
// nullptr for other kinds of control, and when no label stands there.
const TControlDescription* LabelOf(const TControlDescription& field, const TFormDescription& form);

// What a screen reader says for a control: the description's AccessibleName when it gives one;
// else a field's label text without its trailing ":", or the caption of a control that shows
// one; else the control's Name.
std::string AccessibleNameOf(const TControlDescription& control, const TFormDescription& form);
