// patternpad's start-up step for step, with one addition: at the first idle moment after the
// editor is shown, painted, active and has listed its catalogue, it prints the ready mark and
// closes the window, which ends the program.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/support/ready_mark.h"
#include "editor/form2.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm2 form2(TEditorHost::StandaloneProgram);
    Form2 = &form2;

    // A zero timer runs whenever the loop has nothing else to do, so never inside a handler:
    // once the name list has entries, the whole activation has run.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->windowHandle()->isExposed() ||
            form2.ComboBox1->Items().Count() == 0) {
            return;
        }
        PrintReadyMark();
        idle.stop();
        form2.Close();
    });
    idle.start(0);

    Application->Run();
    Form2 = nullptr;
    return 0;
}
