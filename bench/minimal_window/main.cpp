// The yardstick of backdrop's start-up: the least a Qt Widgets program does to show a window.
// At the first idle moment after its window is shown, painted and active, it prints the
// ready mark and ends. With --text the window shows one line of text, which is what makes the
// program load the system's fonts.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/support/ready_mark.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Desktop");
    window.resize(354, 340);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == "--text") {
        (new QLabel("Desktop", &window))->move(8, 8);
    }
    window.show();
    window.activateWindow();

    // A zero timer runs whenever the loop has nothing else to do.
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->windowHandle()->isExposed()) {
            return;
        }
        PrintReadyMark();
        idle.stop();
        window.close();
        application.quit();
    });
    idle.start(0);
    return application.exec();
}
