// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of backdrop's start-up: the Desktop window's controls made with plain Qt calls, at
// the same places, with the same captions and the same font, and nothing else: no handlers, no
// accessible names, no tab order, no load. At the first idle moment after the window is shown,
// painted and active, it prints the ready mark and ends.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWidget>
#include <map>
#include <string>

#include "bench/support/plain_ready.h"
#include "desktop/form1_layout.h"

namespace {

QWidget* MakeWidget(const TControlDescription& d, QWidget* parent) {
    const QString caption = QString::fromLatin1(d.Caption.c_str());
    switch (d.Kind) {
        case TControlKind::Label:
            return new QLabel(caption, parent);
        case TControlKind::Button:
            return new QPushButton(caption, parent);
        case TControlKind::GroupBox:
            return new QGroupBox(caption, parent);
        case TControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setEditText(caption);
            return combo;
        }
        case TControlKind::CheckBox:
            return new QCheckBox(caption, parent);
        case TControlKind::RadioButton:
            return new QRadioButton(caption, parent);
        case TControlKind::ScrollBar:
            return new QScrollBar(Qt::Horizontal, parent);
        case TControlKind::SpinEdit:
            return new QSpinBox(parent);
        case TControlKind::Image:
            return new QWidget(parent);
    }
    return new QWidget(parent);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const TFormDescription& description = Form1Description();
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(description.Caption.c_str()));
    // The font the Desktop window picks on this machine.
    QFont font("Nimbus Sans");
    font.setPixelSize(description.FontHeight);
    font.setBold(true);
    window.setFont(font);
    window.move(description.Left, description.Top);
    window.setFixedSize(description.Width, description.Height);
    std::map<std::string, QWidget*> widgets;
    for (const TControlDescription& d : description.Controls) {
        QWidget* parent = d.Parent.empty() ? &window : widgets.at(d.Parent);
        QWidget* widget = MakeWidget(d, parent);
        widget->setGeometry(d.Left, d.Top, d.Width, d.Height);
        widgets[d.Name] = widget;
    }
    return ShowUntilReady(application, window);
}
