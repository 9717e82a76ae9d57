// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/strings/text.h"
#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/spin_field.h"

namespace {

// The range of one spin edit; it bounds only when its ends differ.
class TSpinImpl : public TControlImpl {
  public:
    TSpinImpl(TSpinField* field, int minValue, int maxValue)
        : TControlImpl(field), minValue_(minValue), maxValue_(maxValue) {}
    TSpinField* Field() const { return As<TSpinField>(); }
    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    // Equal ends mean no limit: with 0 and 0 a value of 500 passes unchanged, while with 1 and 10
    // it becomes 10.
    int Bound(int value) const {
        if (minValue_ == maxValue_) {
            return value;
        }
        return value < minValue_ ? minValue_ : value > maxValue_ ? maxValue_ : value;
    }

  private:
    int minValue_;
    int maxValue_;
};

// The cast is unchecked; it holds because MakeSpinEdit builds the control with a TSpinImpl.
TSpinImpl& SpinImpl(const TSpinEdit& spin) {
    return static_cast<TSpinImpl&>(spin.Impl());
}

bool TypableInSpinEdit(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

}  // namespace

TSpinField::TSpinField(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setAccelerated(false);
}

QString TSpinField::Text() const {
    return lineEdit()->text();
}

void TSpinField::SetText(const QString& text) {
    lineEdit()->setText(text);
}

// The style works the rectangle out from the field's present size and state, so it holds only
// until either changes.
QRect TSpinField::ButtonRect(bool up) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option,
                                   up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, this);
}

// Qt passes 10 and -10 for Page Up and Page Down; only the sign is kept, so these keys also step
// by one.
void TSpinField::stepBy(int steps) {
    if (OnStep) {
        OnStep(steps > 0 ? 1 : steps < 0 ? -1 : 0);
    }
}

// Judges characters, not numbers: an empty text, "-" or "1-2" is accepted here, and Value()
// decides later what it counts as.
QValidator::State TSpinField::validate(QString& input, int&) const {
    for (QChar c : input) {
        if (!TypableInSpinEdit(c)) {
            return QValidator::Invalid;
        }
    }
    return QValidator::Acceptable;
}

// Both arrows stay enabled even at the ends of the range, where Bound() in the OnStep handler
// holds the value.
QAbstractSpinBox::StepEnabled TSpinField::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

void TSpinField::focusInEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusInEvent(event);
    // Typing replaces the number unless the field was clicked into.
    if (event->reason() != Qt::MouseFocusReason) {
        selectAll();
    }
}

void TSpinField::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    if (OnLeave) {
        OnLeave();
    }
}

int TSpinEdit::MinValue() const {
    return SpinImpl(*this).MinValue();
}

int TSpinEdit::MaxValue() const {
    return SpinImpl(*this).MaxValue();
}

// Not bounded: with a range of 1 to 10, a typed 500 reads as 500 until the field is left. Text
// that TryStrToInt refuses reads as MinValue().
int TSpinEdit::Value() const {
    const std::optional<std::int32_t> value = TryStrToInt(Text());
    return value ? *value : MinValue();
}

void TSpinEdit::SetValue(int value) {
    TSpinImpl& impl = SpinImpl(*this);
    const QString text = ToQt(IntToStr(impl.Bound(value)));
    impl.Changes().FromCode(
        [&] {
            // Compared as text, so "007" is rewritten as "7". An identical text is left alone,
            // since setting it again would lose the selection and the cursor's place.
            if (impl.Field()->Text() != text) {
                impl.Field()->SetText(text);
            }
        },
        OnChange);
}

std::string TSpinEdit::Text() const {
    return FromQt(SpinImpl(*this).Field()->Text());
}

std::unique_ptr<TControl> TControlFactory::MakeSpinEdit(const TControlDescription& d,
                                                        QWidget* parent) {
    auto* field = new TSpinField(parent);
    auto impl = std::make_unique<TSpinImpl>(field, d.Min, d.Max);
    // Set before textChanged is connected below, so the starting value is not reported as a
    // change.
    field->SetText(ToQt(IntToStr(impl->Bound(d.Value))));
    PlaceWidget(*field, d);
    auto* control = new TSpinEdit(d.Name, std::move(impl));
    // The line edit is looked up as a child because lineEdit() is protected in QAbstractSpinBox.
    QObject::connect(field->findChild<QLineEdit*>(), &QLineEdit::textChanged,
                     control->Impl().Context(),
                     [control] { control->Impl().Changes().Changed(control->OnChange); });
    // The arrows and leaving the field are the user's doing; the change they make runs the
    // handler as the user's change.
    field->OnStep = [control](int steps) {
        Dispatch([control, steps] {
            TSpinImpl& impl = SpinImpl(*control);
            // Added in 64 bits, as a step up from the largest int would overflow; the clamp then
            // gives that int back, which matters when no range bounds the value.
            const std::int64_t next = std::int64_t{control->Value()} + steps;
            const auto value = static_cast<int>(std::clamp<std::int64_t>(
                next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            impl.Field()->SetText(ToQt(IntToStr(impl.Bound(value))));
        });
    };
    field->OnLeave = [control] {
        Dispatch([control] {
            TSpinImpl& impl = SpinImpl(*control);
            const int value = control->Value();
            // Only a number outside the range is rewritten: 500 becomes 10 in a range of 1 to 10.
            // Text that is no number reads as MinValue(), which Bound() leaves alone, so it stays
            // as typed.
            if (impl.Bound(value) != value) {
                impl.Field()->SetText(ToQt(IntToStr(impl.Bound(value))));
            }
        });
    };
    return std::unique_ptr<TControl>(control);
}
