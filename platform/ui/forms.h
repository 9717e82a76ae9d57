// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_description.h"
#include "platform/ui/form_table.h"

class TFormImpl;  // the Qt side, private to the platform layer

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// A window built from its form description. The first form the application creates is its main
// window; closing the main window ends the message loop.
class TForm {
  public:
    TForm(const TFormDescription& description, const THandlers& handlers);
    // For a form class with a table of its own (form_table.h): the table is checked against the
    // description first.
    TForm(const TFormDescription& description, const TFormBindings& bindings);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // The control named in the description; std::logic_error when absent or of another kind.
    template <class T>
    T* Control(std::string_view name) const {
        T* control = dynamic_cast<T*>(FindControl(name));
        if (control == nullptr) {
            ThrowMissingControl(name);
        }
        return control;
    }
    TControl* FindControl(std::string_view name) const;

    std::string Caption() const;
    int Left() const;
    int Top() const;
    int ClientWidth() const;
    int ClientHeight() const;
    bool Visible() const;

    void Show();
    // Closes the window: the close handler runs, then the window hides. Every way of closing
    // (Close, a modal result, the frame) goes through the same path.
    void Close();
    // Disables the program's other windows and runs a nested loop until the modal result is set
    // or the window is closed (the frame's close gives mrCancel); returns the modal result.
    int ShowModal();
    int ModalResult() const;
    void SetModalResult(int result);

    TFormImpl& Impl() const { return *impl_; }

  private:
    [[noreturn]] static void ThrowMissingControl(std::string_view name);

    std::unique_ptr<TFormImpl> impl_;
    std::vector<std::unique_ptr<TControl>> controls_;
};
