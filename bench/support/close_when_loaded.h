// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/support/ready_mark.h"

// Our programs' ready moment: a zero timer runs whenever the loop has nothing else to do, so
// never inside a handler; at the first such moment when the active window is shown and painted
// and `loaded` holds, the ready mark is printed and `close` ends the program.
template <typename Loaded, typename Close>
void CloseWhenLoaded(QTimer& idle, Loaded loaded, Close close) {
    QObject::connect(&idle, &QTimer::timeout, [&idle, loaded, close] {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->windowHandle()->isExposed() || !loaded()) {
            return;
        }
        PrintReadyMark();
        idle.stop();
        close();
    });
    idle.start(0);
}
