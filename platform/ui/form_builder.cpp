// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/form_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/ui/accessible_interfaces.h"
#include "platform/ui/accessible_names.h"
#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/form_impl.h"

namespace {

// Builds a form in passes that share one map from control name to widget. The first pass creates
// the controls in the order described and fills the map; naming for screen readers and the tab
// chain then look widgets up in it, so they need it complete. The first focus is picked from the
// tab chain, and handlers are attached last. A duplicate name, a parent not yet made, an event the
// control lacks or an unknown handler name ends the build with std::logic_error.
template <class Handler>
Handler Find(const std::map<std::string, Handler>& table, const std::string& name,
             const std::string& owner) {
    const auto found = table.find(name);
    if (found == table.end()) {
        throw std::logic_error("handler '" + name + "' of " + owner + " is not defined");
    }
    return found->second;
}

// Must not return: the mouse branch of AttachHandlers uses its image pointer right after this
// call, and that pointer is null whenever the call is made.
[[noreturn]] void Refuse(const TControlDescription& d, const char* event) {
    throw std::logic_error(d.Name + " has no " + event + " event");
}

// The control's class decides which events it can take, by trying each cast in turn; an empty name
// means no handler is wanted. An event the class lacks throws instead of being dropped, so
// OnChange on a button stops the build.
void AttachHandlers(TControl& control, const TControlDescription& d, const THandlers& handlers) {
    const auto notify = [&](const std::string& name) {
        return Find(handlers.Notify, name, d.Name);
    };
    if (!d.OnClick.empty()) {
        if (auto* button = dynamic_cast<TButton*>(&control)) {
            button->OnClick = notify(d.OnClick);
        } else if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
            check->OnClick = notify(d.OnClick);
        } else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
            radio->OnClick = notify(d.OnClick);
        } else {
            Refuse(d, "click");
        }
    }
    if (!d.OnChange.empty()) {
        if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
            combo->OnChange = notify(d.OnChange);
        } else if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) {
            spin->OnChange = notify(d.OnChange);
        } else if (auto* bar = dynamic_cast<TScrollBar*>(&control)) {
            bar->OnChange = notify(d.OnChange);
        } else {
            Refuse(d, "change");
        }
    }
    const bool mouse = !d.OnMouseDown.empty() || !d.OnMouseMove.empty() || !d.OnMouseUp.empty();
    if (mouse) {
        auto* image = dynamic_cast<TImage*>(&control);
        if (image == nullptr) {
            Refuse(d, "mouse");
        }
        if (!d.OnMouseDown.empty()) {
            image->OnMouseDown = Find(handlers.Mouse, d.OnMouseDown, d.Name);
        }
        if (!d.OnMouseMove.empty()) {
            image->OnMouseMove = Find(handlers.MouseMove, d.OnMouseMove, d.Name);
        }
        if (!d.OnMouseUp.empty()) {
            image->OnMouseUp = Find(handlers.Mouse, d.OnMouseUp, d.Name);
        }
    }
}

// The Tab key's path: the controls of each parent by their tab order, a container's own
// controls in its place. Controls that are no tab stop keep their place too, for a radio button
// becomes one when checked; Tab passes over the others.
void AppendTabPath(const std::string& parent, const TFormDescription& description,
                   const std::map<std::string, QWidget*>& widgets, std::vector<QWidget*>& path) {
    std::vector<const TControlDescription*> children;
    for (const TControlDescription& d : description.Controls) {
        // A negative TabOrder leaves a control out, and for a group box everything inside it too,
        // since its children are reached only through it.
        if (d.Parent == parent && d.TabOrder >= 0) {
            children.push_back(&d);
        }
    }
    // Stable, so controls that share a TabOrder stay in the order described: A=2, B=0, C=2 gives
    // B, A, C.
    std::stable_sort(children.begin(), children.end(),
                     [](const TControlDescription* a, const TControlDescription* b) {
                         return a->TabOrder < b->TabOrder;
                     });
    for (const TControlDescription* d : children) {
        if (d->Kind == TControlKind::GroupBox) {
            AppendTabPath(d->Name, description, widgets, path);
        } else {
            path.push_back(widgets.at(d->Name));
        }
    }
}

// What a screen reader says for each control; a field's label is its buddy, so that the two
// are announced together.
void NameForScreenReaders(const TFormDescription& description,
                          const std::map<std::string, QWidget*>& widgets) {
    InstallAccessibleInterfaces();
    for (const TControlDescription& d : description.Controls) {
        QWidget* widget = widgets.at(d.Name);
        const QString name = ToQt(AccessibleNameOf(d, description));
        widget->setAccessibleName(name);
        // The text field inside a combo box or spin edit is what has the keys.
        for (QLineEdit* edit : widget->findChildren<QLineEdit*>()) {
            edit->setAccessibleName(name);
        }
        if (const TControlDescription* label = LabelOf(d, description)) {
            if (auto* labelWidget = qobject_cast<QLabel*>(widgets.at(label->Name))) {
                labelWidget->setBuddy(widget);
            }
        }
    }
}

}  // namespace

std::vector<std::unique_ptr<TControl>> BuildForm(const TFormDescription& description,
                                                 const THandlers& handlers, TFormImpl& form) {
    std::vector<std::unique_ptr<TControl>> controls;
    std::map<std::string, QWidget*> widgets;
    for (const TControlDescription& d : description.Controls) {
        QWidget* parent = form.Window();
        if (!d.Parent.empty()) {
            // Only controls made earlier in this loop are in the map, so a container has to come
            // before its contents in the description.
            const auto found = widgets.find(d.Parent);
            if (found == widgets.end()) {
                throw std::logic_error(d.Name + ": parent " + d.Parent +
                                       " must be described before it");
            }
            parent = found->second;
        }
        // A second entry under one name would replace the first widget in the map, and later
        // lookups for children, tab path and labels would reach the wrong one.
        if (widgets.contains(d.Name)) {
            throw std::logic_error("two controls named " + d.Name);
        }
        controls.push_back(TControlFactory::Make(d, parent));
        widgets[d.Name] = controls.back()->Impl().Widget();
    }

    NameForScreenReaders(description, widgets);

    std::vector<QWidget*> path;
    AppendTabPath("", description, widgets, path);
    // Links neighbours pairwise from the front: a path of A, B, C gives A to B, then B to C. With
    // fewer than two widgets nothing is linked.
    for (std::size_t i = 1; i < path.size(); ++i) {
        QWidget::setTabOrder(path[i - 1], path[i]);
    }
    // The path also holds widgets that Tab passes over, so its first entry may not take the focus;
    // with no widget accepting Tab, the form's first focus stays unset.
    const auto first = std::ranges::find_if(
        path, [](QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) != 0; });
    if (first != path.end()) {
        form.SetFirstFocus(*first);
    }

    // The creation loop added exactly one control per description entry, so index i means the same
    // control in both lists.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        AttachHandlers(*controls[i], description.Controls[i], handlers);
    }
    if (!description.OnActivate.empty()) {
        form.OnActivate = Find(handlers.Notify, description.OnActivate, description.Name);
    }
    if (!description.OnClose.empty()) {
        form.OnClose = Find(handlers.Notify, description.OnClose, description.Name);
    }
    return controls;
}
