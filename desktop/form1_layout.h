// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ui/form_description.h"

// The Desktop window's layout: every control, its place, its first state and its handlers.
const TFormDescription& Form1Description();
