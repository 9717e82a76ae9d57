// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// One line on standard error for a problem with the display, the first time that problem occurs:
// a program that cannot reach its display keeps working and does not repeat itself.
void ReportDisplayProblem(const std::string& problem);
