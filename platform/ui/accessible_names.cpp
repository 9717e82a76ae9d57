// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/accessible_names.h"

#include <cstdlib>

namespace {

bool IsField(TControlKind kind) {
    return kind == TControlKind::ComboBox || kind == TControlKind::SpinEdit;
}

bool ShowsCaption(TControlKind kind) {
    switch (kind) {
        case TControlKind::Label:
        case TControlKind::Button:
        case TControlKind::GroupBox:
        case TControlKind::CheckBox:
        case TControlKind::RadioButton:
            return true;
        default:
            return false;
    }
}

// Whether `other` stands to the field's left, in the same parent, on its row: a label at about
// the field's top (closer than the label's height), any other control reaching into its height.
bool LeftOf(const TControlDescription& other, const TControlDescription& field) {
    if (&other == &field || other.Parent != field.Parent || other.Left >= field.Left) {
        return false;
    }
    if (other.Kind == TControlKind::Label) {
        return std::abs(other.Top - field.Top) < other.Height;
    }
    return other.Top < field.Top + field.Height && field.Top < other.Top + other.Height;
}

}  // namespace

const TControlDescription* LabelOf(const TControlDescription& field, const TFormDescription& form) {
    if (!IsField(field.Kind)) {
        return nullptr;
    }
    // The nearest control on the left; a label there names the field, any other control has
    // the labels beyond it to itself.
    const TControlDescription* nearest = nullptr;
    for (const TControlDescription& other : form.Controls) {
        if (LeftOf(other, field) &&
            (nearest == nullptr || other.Left + other.Width > nearest->Left + nearest->Width)) {
            nearest = &other;
        }
    }
    return nearest != nullptr && nearest->Kind == TControlKind::Label ? nearest : nullptr;
}

std::string AccessibleNameOf(const TControlDescription& control, const TFormDescription& form) {
    if (!control.AccessibleName.empty()) {
        return control.AccessibleName;
    }
    if (IsField(control.Kind)) {
        if (const TControlDescription* label = LabelOf(control, form)) {
            std::string text = label->Caption;
            if (!text.empty() && text.back() == ':') {
                text.pop_back();
            }
            if (!text.empty()) {
                return text;
            }
        }
    } else if (ShowsCaption(control.Kind) && !control.Caption.empty()) {
        return control.Caption;
    }
    return control.Name;
}
