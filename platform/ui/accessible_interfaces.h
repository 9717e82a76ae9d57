// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the layer tells screen readers beyond Qt's own accessibility: images are graphics, and a
// combo box is called by its accessible name (its label) rather than by its text, as every
// other field is. Idempotent; the form builder calls it.
void InstallAccessibleInterfaces();
