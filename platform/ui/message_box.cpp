#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/ui/application.h"
#include "platform/ui/control_impl.h"

// The standard message box: one OK button; the error report with the Stop icon, a plain
// message without icon and centred on the screen.
void TApplication::ShowBox(const TMessageRecord& message) {
    if (sink_) {
        sink_(message);
        return;
    }
    const bool error = message.Kind == TMessageKind::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, ToQt(message.Caption),
                    ToQt(message.Text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (!error) {
        box.adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = box.frameGeometry();
            frame.moveCenter(screen->geometry().center());
            box.move(frame.topLeft());
        }
    }
    box.exec();
}
