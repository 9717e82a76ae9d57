// SPDX-License-Identifier: GPL-3.0-or-later
// Test and Setup start the chosen screen saver; Help shows its message.
#include <string>

#include "desktop/form1.h"
#include "platform/ui/application.h"
#include "system/program_start.h"
#include "system/screen_saver_command.h"

// The file may have gone since the buttons were enabled, so it is checked again. The program is
// started directly, never through a shell, and not waited for; its result is not examined.
void TForm1::StartScreenSaver(std::string_view modeSwitch) {
    if (const auto commandLine = ScreenSaverCommandLine(ComboBox3->Text(), modeSwitch)) {
        WinExec(*commandLine, SW_SHOWNORMAL);
    }
}

void TForm1::Button5Click() {
    StartScreenSaver(" /s");
}

void TForm1::Button6Click() {
    StartScreenSaver(" /c");
}

void TForm1::Button4Click() {
    Application->ShowMessage("wat say?");
}
