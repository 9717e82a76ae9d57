// SPDX-License-Identifier: GPL-3.0-or-later
// patternpad's start-up step for step, with one addition: at the first idle moment after the
// editor is shown, painted, active and has listed its catalogue, it prints the ready mark and
// closes the window, which ends the program.
#include <QTimer>

#include "bench/support/close_when_loaded.h"
#include "editor/form2.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm2 form2(TEditorHost::StandaloneProgram);
    Form2 = &form2;

    // Once the name list has entries, the whole activation has run.
    QTimer idle;
    CloseWhenLoaded(
        idle, [&] { return form2.ComboBox1->Items().Count() > 0; }, [&] { form2.Close(); });

    Application->Run();
    Form2 = nullptr;
    return 0;
}
