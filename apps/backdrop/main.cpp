// SPDX-License-Identifier: GPL-3.0-or-later
// backdrop: the Desktop settings window.
#include "desktop/form1.h"
#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "system/display/display.h"
#include "system/first_start.h"

int main(int argc, char** argv) {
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
