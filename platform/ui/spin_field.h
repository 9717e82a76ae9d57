// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <QRect>
#include <functional>

// The field of a spin edit: any text of digits, signs and the decimal separator, arrows that
// step by one, and the range applied on leaving the field. The value rules live in TSpinEdit.
class TSpinField : public QAbstractSpinBox {
  public:
    explicit TSpinField(QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);
    // Where an arrow button is, in the field's coordinates.
    QRect ButtonRect(bool up) const;

    std::function<void(int steps)> OnStep;
    std::function<void()> OnLeave;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
