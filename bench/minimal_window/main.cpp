// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of backdrop's start-up: the least a Qt Widgets program does to show a window.
// At the first idle moment after its window is shown, painted and active, it prints the
// ready mark and ends. With --text the window shows one line of text, which is what makes the
// program load the system's fonts.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/support/plain_ready.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Desktop");
    window.resize(354, 340);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == "--text") {
        (new QLabel("Desktop", &window))->move(8, 8);
    }
    return ShowUntilReady(application, window);
}
