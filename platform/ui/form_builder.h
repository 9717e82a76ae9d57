// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_description.h"

class TFormImpl;

// Turns a form description into its controls inside the form's window: places them, gives them
// their initial state and tab order, and only then attaches the handlers the description names,
// so that building runs no handler. A handler name missing from `handlers` is a programming
// error (std::logic_error).
std::vector<std::unique_ptr<TControl>> BuildForm(const TFormDescription& description,
                                                 const THandlers& handlers, TFormImpl& form);
