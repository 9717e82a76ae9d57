// SPDX-License-Identifier: GPL-3.0-or-later
// backdrop's start-up step for step, with one addition: at the first idle moment after the
// Desktop window is shown, painted, active and loaded, it prints the ready mark and closes the
// window, which ends the program.
#include <QTimer>

#include "bench/support/close_when_loaded.h"
#include "desktop/form1.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->SetTitle("Desktop");
    TForm1 form1;
    Form1 = &form1;

    // Once the screen-saver list has its "(None)" entry, the whole load has run.
    QTimer idle;
    CloseWhenLoaded(
        idle, [&] { return form1.ComboBox3->Items().Count() > 0; }, [&] { form1.Close(); });

    Application->Run();
    Form1 = nullptr;
    return 0;
}
