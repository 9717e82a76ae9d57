// SPDX-License-Identifier: GPL-3.0-or-later
// patternpad: the pattern editor as a program of its own.
#include "editor/form2.h"
#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "system/display/display.h"
#include "system/first_start.h"

int main(int argc, char** argv) {
    // The copy needs no display; a failure is shown once the display is open.
    const std::optional<std::string> seedFailure = PrepareFirstStart();
    TApplication application(argc, argv);
    StartDisplay(DisplayStartOf(application.PlatformName(), application.Screens()));
    // No title is set: the error report is captioned with the program's own name.
    if (seedFailure) {
        Application->ShowException(Exception(*seedFailure));
    }
    TForm2 form2(TEditorHost::StandaloneProgram);
    Form2 = &form2;
    Application->Run();
    Form2 = nullptr;
    return 0;
}
