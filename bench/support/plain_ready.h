// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "bench/support/ready_mark.h"

// The floors' start-up: shows the window and, at the first idle moment after it is shown,
// painted and active, prints the ready mark and ends the program.
inline int ShowUntilReady(QApplication& application, QWidget& window) {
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
