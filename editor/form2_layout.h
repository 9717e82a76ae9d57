// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editor_host.h"
#include "platform/ui/form_description.h"

// The pattern editor's layout: every control, its place, its first state and its handlers, with
// the few window properties that differ between the two hosts.
TFormDescription Form2Description(TEditorHost host);
