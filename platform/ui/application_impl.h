// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <memory>

// The Qt side of the application object, private to the platform layer.
class TApplicationImpl {
  public:
    TApplicationImpl(int& argc, char** argv);

    QApplication& Qt() { return *qt_; }
    QEventLoop* runLoop = nullptr;

  private:
    std::unique_ptr<QApplication> qt_;
};
