// patternpad: the pattern editor as a program of its own.
#include <iostream>

#include "editor/form2.h"
#include "platform/program/program_options.h"
#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "system/display/display.h"
#include "system/first_start.h"

namespace {

constexpr TProgramAbout kAbout{
    "patternpad", "Opens the pattern editor: paint, name and store 8 x 8 desktop patterns.",
    "The patterns are kept in control.ini, the desktop pattern in win.ini, in $WINDIR, or else\n"
    "in $XDG_CONFIG_HOME/backdrop (by default ~/.config/backdrop).\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerAboutOptions(argc, argv, kAbout, std::cout)) {
        return *status;
    }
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
