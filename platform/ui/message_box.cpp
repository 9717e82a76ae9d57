// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>

#include "platform/ui/application.h"
#include "platform/ui/control_impl.h"

namespace {

// The width a window manager's title bar needs to show the whole caption: the caption in a bold
// face (title bars often use one) and room for a window icon and three frame buttons, each about
// as wide as the bar is high. The window manager's own font is not known here; this errs wide.
int CaptionWidth(const QMessageBox& box, const QString& caption) {
    QFont font = box.font();
    font.setBold(true);
    const int bar = qMax(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box),
                         QFontMetrics(font).height() + 8);
    return QFontMetrics(font).horizontalAdvance(caption) + 4 * bar + 16;
}

// QMessageBox sizes itself to its text and buttons and overrides a minimum width; a spacer across
// its grid is the width it keeps.
void WidenToCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    grid->addItem(
        new QSpacerItem(CaptionWidth(box, caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// The box's frame is not known before the window manager adds it; the owner's frame, made by the
// same window manager, stands in for it.
void CentreFrame(QMessageBox& box, const QWidget* owner, QPoint centre) {
    QMargins frame;
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        frame = owner->windowHandle()->frameMargins();
    }
    const QSize size = box.size().grownBy(frame);
    box.move(centre - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace

// The standard message box: one OK button, wide enough for its caption. The error report with the
// Stop icon opens centred over the window it belongs to; a plain message without icon centred on
// that window's screen.
void TApplication::ShowBox(const TMessageRecord& message) {
    if (sink_) {
        sink_(message);
        return;
    }
    const bool error = message.Kind == TMessageKind::Error;
    QWidget* owner = QApplication::activeWindow();
    const QString caption = ToQt(message.Caption);
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption,
                    ToQt(message.Text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    WidenToCaption(box, caption);
    box.adjustSize();
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (!error && screen != nullptr) {
        CentreFrame(box, owner, screen->geometry().center());
    } else if (owner != nullptr) {
        CentreFrame(box, owner, owner->frameGeometry().center());
    }
    box.exec();
}
