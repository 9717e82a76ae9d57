// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

enum class Mode { Run, Setup, SetupByDefault };

// "/s", "-S", "/c", "/c:1234" and the like: the letter after the slash or dash decides.
Mode ModeFromArguments(int argc, char** argv);
