// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

// A check box or radio button reacts to a click anywhere on it, not only on its box and text.
template <class Base>
class TWholeAreaButton : public Base {
  public:
    using Base::Base;

  protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
