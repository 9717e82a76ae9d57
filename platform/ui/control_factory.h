// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/form_description.h"

// Makes a control of each kind from its description, inside `parent`, with its initial state
// and no handler attached.
class TControlFactory {
  public:
    static std::unique_ptr<TControl> Make(const TControlDescription& description, QWidget* parent);

  private:
    static std::unique_ptr<TControl> MakeLabel(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeGroupBox(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeButton(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeCheckBox(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeRadioButton(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeComboBox(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeScrollBar(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeSpinEdit(const TControlDescription& d, QWidget* parent);
    static std::unique_ptr<TControl> MakeImage(const TControlDescription& d, QWidget* parent);
};

// What every kind shares: name, place and size in the parent, enabled state, tab stop.
void PlaceWidget(QWidget& widget, const TControlDescription& description);
