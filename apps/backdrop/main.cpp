// backdrop: the Desktop settings window.
#include <iostream>

#include "desktop/form1.h"
#include "platform/program/program_options.h"
#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "system/display/display.h"
#include "system/first_start.h"

namespace {

constexpr TProgramAbout kAbout{
    "backdrop",
    "Opens the Desktop window: desktop pattern, wallpaper, screen saver and window settings.",
    "The settings are kept in win.ini, control.ini and system.ini in $WINDIR, or else in\n"
    "$XDG_CONFIG_HOME/backdrop (by default ~/.config/backdrop).\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerAboutOptions(argc, argv, kAbout, std::cout)) {
        return *status;
    }
    // The copy needs no display; a failure is shown once the display is open.
    const std::optional<std::string> seedFailure = PrepareFirstStart();
    TApplication application(argc, argv);
    Application->SetTitle("Desktop");
    StartDisplay(DisplayStartOf(application.PlatformName(), application.Screens()));
    if (seedFailure) {
        Application->ShowException(Exception(*seedFailure));
    }
    // The first form created becomes the main window; its settings load on first activation.
    TForm1 form1;
    Form1 = &form1;
    Application->Run();
    Form1 = nullptr;
    return 0;
}
