// backdrop's start-up step for step, with one addition: at the first idle moment after the
// Desktop window is shown, painted, active and loaded, it prints the ready mark and closes the
// window, which ends the program.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/support/ready_mark.h"
#include "desktop/form1.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->SetTitle("Desktop");
    TForm1 form1;
    Form1 = &form1;

    // A zero timer runs whenever the loop has nothing else to do, so never inside a handler:
    // once the screen-saver list has its "(None)" entry, the whole load has run.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->windowHandle()->isExposed() ||
            form1.ComboBox3->Items().Count() == 0) {
            return;
        }
        PrintReadyMark();
        idle.stop();
        form1.Close();
    });
    idle.start(0);

    Application->Run();
    Form1 = nullptr;
    return 0;
}
