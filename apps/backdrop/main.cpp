// backdrop: the Desktop settings window.
#include "desktop/form1.h"
#include "platform/ui/application.h"
#include "system/display/display.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->SetTitle("Desktop");
    StartDisplay(DisplayStartOf(application.PlatformName(), application.Screens()));
    // The first form created becomes the main window; its settings load on first activation.
    TForm1 form1;
    Form1 = &form1;
    Application->Run();
    Form1 = nullptr;
    return 0;
}
