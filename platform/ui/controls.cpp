// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/whole_area_button.h"

// Builds the simple controls (label, group box, button, check box) and gives every control its
// shared base behaviour. Make picks a maker by kind; the makers here create the Qt widget inside
// the parent, pass it through PlaceWidget and wrap it in a control object. State isn't copied into
// the control: getters and setters go straight to the widget. User clicks reach handlers through
// Dispatch, while a check box set from code runs its handler within that call.
TControl::TControl(std::string name, std::unique_ptr<TControlImpl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}

// Defined here because TControlImpl is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
TControl::~TControl() = default;

// Reads the control's own setting: a control inside a disabled parent still reports true unless it
// was disabled itself, which QWidget::isEnabled would not tell.
bool TControl::Enabled() const {
    return !impl_->Widget()->testAttribute(Qt::WA_ForceDisabled);
}

void TControl::SetEnabled(bool enabled) {
    impl_->Widget()->setEnabled(enabled);
}

int TControl::Left() const {
    return impl_->Widget()->x();
}

int TControl::Top() const {
    return impl_->Widget()->y();
}

int TControl::Width() const {
    return impl_->Widget()->width();
}

int TControl::Height() const {
    return impl_->Widget()->height();
}

bool TControl::Focused() const {
    QWidget* widget = impl_->Widget();
    // The window remembers its focus widget while inactive, so the answer doesn't depend on the
    // window being active. Focus on a child widget counts as the control's.
    QWidget* focus = widget->window()->focusWidget();
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

void TControl::SetFocus() {
    impl_->Widget()->setFocus(Qt::OtherFocusReason);
}

void PlaceWidget(QWidget& widget, const TControlDescription& description) {
    widget.setObjectName(ToQt(description.Name));
    widget.setGeometry(description.Left, description.Top, description.Width, description.Height);
    widget.setEnabled(description.Enabled);
    // Out of the tab sequence, a widget can still take focus by a click; one that never took
    // focus, such as a label, stays that way.
    if (!description.TabStop || description.TabOrder < 0) {
        widget.setFocusPolicy(widget.focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    }
}

// A caption given in Windows-1252 comes back as UTF-8: byte E9 returns as C3 A9.
std::string TLabel::Caption() const {
    return FromQt(Impl().As<QLabel>()->text());
}

std::string TGroupBox::Caption() const {
    return FromQt(Impl().As<QGroupBox>()->title());
}

std::string TButton::Caption() const {
    return FromQt(Impl().As<QPushButton>()->text());
}

std::string TCheckBox::Caption() const {
    return FromQt(Impl().As<QCheckBox>()->text());
}

bool TCheckBox::Checked() const {
    return Impl().As<QCheckBox>()->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    // Setting the present state emits no toggled signal, so OnClick doesn't run.
    Impl().Changes().FromCode([&] { Impl().As<QCheckBox>()->setChecked(checked); }, OnClick);
}

std::unique_ptr<TControl> TControlFactory::MakeLabel(const TControlDescription& d,
                                                     QWidget* parent) {
    auto* label = new QLabel(ToQt(d.Caption), parent);
    // Otherwise Qt would guess the format and could render a caption containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceWidget(*label, d);
    // Plain new, since the inherited constructor is protected: the factory is a friend,
    // make_unique is not.
    return std::unique_ptr<TControl>(new TLabel(d.Name, std::make_unique<TControlImpl>(label)));
}

std::unique_ptr<TControl> TControlFactory::MakeGroupBox(const TControlDescription& d,
                                                        QWidget* parent) {
    auto* box = new QGroupBox(ToQt(d.Caption), parent);
    PlaceWidget(*box, d);
    return std::unique_ptr<TControl>(new TGroupBox(d.Name, std::make_unique<TControlImpl>(box)));
}

std::unique_ptr<TControl> TControlFactory::MakeButton(const TControlDescription& d,
                                                      QWidget* parent) {
    auto* button = new QPushButton(ToQt(d.Caption), parent);
    // No default button: Enter means nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    PlaceWidget(*button, d);
    auto* control = new TButton(d.Name, std::make_unique<TControlImpl>(button));
    // OnClick is looked up at each click, so it may be assigned after the button is made.
    QObject::connect(button, &QPushButton::clicked, control->Impl().Context(), [control] {
        if (control->OnClick) {
            Dispatch(control->OnClick);
        }
    });
    return std::unique_ptr<TControl>(control);
}

std::unique_ptr<TControl> TControlFactory::MakeCheckBox(const TControlDescription& d,
                                                        QWidget* parent) {
    auto* box = new TWholeAreaButton<QCheckBox>(ToQt(d.Caption), parent);
    // Set before the signal is connected, so the initial state isn't reported as a change.
    box->setChecked(d.Checked);
    PlaceWidget(*box, d);
    auto* control = new TCheckBox(d.Name, std::make_unique<TControlImpl>(box));
    // Connected to toggled rather than clicked, so that changes from code arrive too.
    QObject::connect(box, &QCheckBox::toggled, control->Impl().Context(),
                     [control] { control->Impl().Changes().Changed(control->OnClick); });
    return std::unique_ptr<TControl>(control);
}

std::unique_ptr<TControl> TControlFactory::Make(const TControlDescription& d, QWidget* parent) {
    switch (d.Kind) {
        case TControlKind::Label:
            return MakeLabel(d, parent);
        case TControlKind::Button:
            return MakeButton(d, parent);
        case TControlKind::GroupBox:
            return MakeGroupBox(d, parent);
        case TControlKind::ComboBox:
            return MakeComboBox(d, parent);
        case TControlKind::CheckBox:
            return MakeCheckBox(d, parent);
        case TControlKind::RadioButton:
            return MakeRadioButton(d, parent);
        case TControlKind::ScrollBar:
            return MakeScrollBar(d, parent);
        case TControlKind::SpinEdit:
            return MakeSpinEdit(d, parent);
        case TControlKind::Image:
            return MakeImage(d, parent);
    }
    // Reached only when Kind holds none of the values above; the caller then gets an empty
    // pointer.
    return nullptr;
}
