// SPDX-License-Identifier: GPL-3.0-or-later
// A drag of file addresses (text/uri-list, as file managers offer them) over a control and its
// drop, delivered as the window system's drag and drop reaches the widget.
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/control_impl.h"
#include "tests/support/ui/test_driver.h"

namespace ui_test {

bool DropAddresses(TControl& control, const std::vector<std::string>& addresses) {
    QWidget* target = control.Impl().Widget();
    if (auto* combo = qobject_cast<QComboBox*>(target); combo != nullptr && combo->lineEdit()) {
        target = combo->lineEdit();
    }
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& address : addresses) {
        urls.append(QUrl(QString::fromStdString(address)));
    }
    data.setUrls(urls);
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

}  // namespace ui_test
