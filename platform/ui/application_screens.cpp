// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/application.h"

std::string TApplication::PlatformName() const {
    return QGuiApplication::platformName().toStdString();
}

// In device pixels: the desktop picture is made for the screen's own pixels, whatever the scale.
std::vector<TScreenArea> TApplication::Screens() const {
    std::vector<TScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        areas.push_back({static_cast<int>(geometry.x() * ratio),
                         static_cast<int>(geometry.y() * ratio),
                         static_cast<int>(geometry.width() * ratio),
                         static_cast<int>(geometry.height() * ratio)});
    }
    return areas;
}
