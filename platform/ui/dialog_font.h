// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The stand-in for the 16-bit platform's "System" font: a bold proportional sans whose captions
// fit the layout tables' sizes, for a font height given in pixels.
QFont DialogFont(int pixelHeight);
