// Test and Setup start the chosen screen saver; Help shows its message.
#include <string>

#include "desktop/form1.h"
#include "platform/strings/text.h"
#include "system/file_search.h"
#include "system/program_start.h"
#include "platform/ui/application.h"

namespace {

// The program start splits its command line at blanks, so a name holding one would start some
// other file than the one just checked. Such a name is not started.
bool StartsAsOneProgram(const std::string& name) {
    return name.find_first_of(" \t") == std::string::npos;
}

}  // namespace

// The file may have gone since the buttons were enabled, so it is checked again. The program is
// started directly, never through a shell, and not waited for; its result is not examined.
void TForm1::StartScreenSaver(std::string_view modeSwitch) {
    const std::string saver = ComboBox3->Text();
    if (!FileExists(saver) || !StartsAsOneProgram(saver)) {
        return;
    }
    WinExec(CutText(saver + std::string(modeSwitch)), SW_SHOWNORMAL);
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
