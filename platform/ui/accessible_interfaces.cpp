// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessible_interfaces.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/image_view.h"

namespace {

// An editable combo box named like the other fields. Its text is its value; the text field and
// the label relation stay as Qt has them.
class TComboAccessible : public QAccessibleWidget {
  public:
    explicit TComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // Only the name and the value are answered here; descriptions, help and the rest come from Qt.
    // The value is read from the line edit, so it includes typed text that matches no list entry,
    // and currentText() covers a combo box that has no line edit.
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return Combo()->accessibleName();
            case QAccessible::Value:
                return Combo()->lineEdit() != nullptr ? Combo()->lineEdit()->text()
                                                      : Combo()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    // Starts from Qt's widget state and adds the combo box flags. Expanded follows the popup
    // list's visibility, and collapsed is set as its opposite, so exactly one of the two holds.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = Combo()->isEditable();
        state.expandable = true;
        state.expanded = Combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    // Handles the one action that actionNames() adds to Qt's list; every other name goes to the
    // base class.
    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            Combo()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

  private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// Returning nullptr leaves the object to Qt's other factories, so plain lists and unnamed combo
// boxes keep their usual interface.
QAccessibleInterface* LayerAccessible(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<TImageView*>(object)) {
        return new QAccessibleWidget(view, QAccessible::Graphic);
    }
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo != nullptr && combo->isEditable() && !combo->accessibleName().isEmpty()) {
        return new TComboAccessible(combo);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    // A local static is initialised once, so repeated calls do not run the installation again.
    static const bool installed = [] {
        QAccessible::installFactory(LayerAccessible);
        return true;
    }();
    (void)installed;
}
