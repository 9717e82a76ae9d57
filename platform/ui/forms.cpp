// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/forms.h"

#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/form_impl.h"

// Ties a form's controls and its window to the application's list of forms, and passes the
// remaining calls on to the TFormImpl that owns the window. Construction creates the window, fills
// it with controls and only then announces the form, so the application is told of a form that
// already has them. Destruction reports the form gone before detaching it.
TForm::TForm(const TFormDescription& description, const THandlers& handlers)
    : impl_(std::make_unique<TFormImpl>(*this, description)) {
    controls_ = BuildForm(description, handlers, *impl_);
    if (Application != nullptr) {
        Application->FormCreated(*this);
    }
}

namespace {

// Hands the description back so that the check can sit in the delegating constructor's argument,
// where a mismatch throws before any window is made.
const TFormDescription& Checked(const TFormDescription& description,
                                const TFormBindings& bindings) {
    CheckFormBindings(description, bindings);
    return description;
}

}  // namespace

TForm::TForm(const TFormDescription& description, const TFormBindings& bindings)
    : TForm(Checked(description, bindings), bindings.Handlers) {}

TForm::~TForm() {
    if (Application != nullptr) {
        Application->FormDestroyed(*this);
    }
    // Runs while the controls still exist, as members are destroyed after this body; it also ends
    // a modal loop still running.
    impl_->Detach();
}

TControl* TForm::FindControl(std::string_view name) const {
    for (const std::unique_ptr<TControl>& control : controls_) {
        if (control->Name() == name) {
            return control.get();
        }
    }
    return nullptr;
}

void TForm::ThrowMissingControl(std::string_view name) {
    throw std::logic_error("no control " + std::string(name) + " of that kind");
}

std::string TForm::Caption() const {
    return FromQt(impl_->Window()->windowTitle());
}

// Measured with the window frame, unlike ClientWidth and ClientHeight, which leave it out.
int TForm::Left() const {
    return impl_->Window()->frameGeometry().left();
}

int TForm::Top() const {
    return impl_->Window()->frameGeometry().top();
}

int TForm::ClientWidth() const {
    return impl_->Window()->width();
}

int TForm::ClientHeight() const {
    return impl_->Window()->height();
}

bool TForm::Visible() const {
    return impl_->Window()->isVisible();
}

void TForm::Show() {
    impl_->Show();
}

void TForm::Close() {
    impl_->Close();
}

int TForm::ShowModal() {
    return impl_->ShowModal();
}

int TForm::ModalResult() const {
    return impl_->ModalResult();
}

void TForm::SetModalResult(int result) {
    impl_->SetModalResult(result);
}
