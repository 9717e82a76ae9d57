// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the demo saver: a window over every screen that fills itself with one colour at
// the frame interval given in milliseconds, and does nothing else. It runs until it is ended.
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class PlainFill : public QWidget {
  public:
    explicit PlainFill(int interval) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::BypassWindowManagerHint);
        QRect all;
        for (const QScreen* screen : QGuiApplication::screens()) {
            all = all.united(screen->geometry());
        }
        setGeometry(all);
        connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        frames_.start(interval);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x14, 0x1b, 0x36));
    }

  private:
    QTimer frames_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int interval = argc > 1 ? std::atoi(argv[1]) : 33;
    PlainFill window(interval > 0 ? interval : 33);
    window.show();
    return QApplication::exec();
}
