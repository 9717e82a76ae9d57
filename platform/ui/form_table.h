// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/form_description.h"

// What a form class names of itself: its controls, and its handlers ready to run.
struct TFormBindings {
    std::vector<std::string> Controls;
    THandlers Handlers;
};

// The controls the description lists and those the class names are the same (a control of the
// kind the class expects is checked when it is bound; a handler the description names and the
// class does not, when the builder attaches it), so that a control renamed in one and not in the
// other is found when the window is made; std::logic_error names it.
void CheckFormBindings(const TFormDescription& description, const TFormBindings& bindings);

// One table per form class: each control's name with the member that holds it, each handler's
// name with the method that handles it. Both the handler list the builder attaches and the
// binding of the members are read from it.
template <class Form>
class TFormTable {
  public:
    using NotifyMethod = void (Form::*)();
    using MouseMethod = void (Form::*)(TMouseButton, TShiftState, int, int);
    using MouseMoveMethod = void (Form::*)(TShiftState, int, int);

    template <class Kind>
    TFormTable& Control(const char* name, Kind* Form::*member) {
        controls_.push_back({name, [name, member](Form& form) {
                                 form.*member = form.template Control<Kind>(name);
                             }});
        return *this;
    }
    TFormTable& Handler(const char* name, NotifyMethod method) {
        notify_.push_back({name, method});
        return *this;
    }
    TFormTable& Handler(const char* name, MouseMethod method) {
        mouse_.push_back({name, method});
        return *this;
    }
    TFormTable& Handler(const char* name, MouseMoveMethod method) {
        mouseMove_.push_back({name, method});
        return *this;
    }

    // For the form's construction: the names, and the handlers of `form`.
    TFormBindings BindingsOf(Form* form) const {
        TFormBindings bindings;
        for (const TControlEntry& entry : controls_) {
            bindings.Controls.push_back(entry.Name);
        }
        for (const auto& [name, method] : notify_) {
            bindings.Handlers.Notify[name] = [form, method] { (form->*method)(); };
        }
        for (const auto& [name, method] : mouse_) {
            bindings.Handlers.Mouse[name] = [form, method](TMouseButton button, TShiftState shift,
                                                           int x, int y) {
                (form->*method)(button, shift, x, y);
            };
        }
        for (const auto& [name, method] : mouseMove_) {
            bindings.Handlers.MouseMove[name] = [form, method](TShiftState shift, int x, int y) {
                (form->*method)(shift, x, y);
            };
        }
        return bindings;
    }

    // Once the form is built (in the body of the class's constructor, after its members are
    // initialised): each member holds its control.
    void Bind(Form& form) const {
        for (const TControlEntry& entry : controls_) {
            entry.Bind(form);
        }
    }

  private:
    struct TControlEntry {
        std::string Name;
        std::function<void(Form&)> Bind;
    };
    template <class Method>
    struct THandlerEntry {
        std::string Name;
        Method Run;
    };

    std::vector<TControlEntry> controls_;
    std::vector<THandlerEntry<NotifyMethod>> notify_;
    std::vector<THandlerEntry<MouseMethod>> mouse_;
    std::vector<THandlerEntry<MouseMoveMethod>> mouseMove_;
};
