// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/form_impl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/forms.h"

namespace {

std::function<void(TForm&)>& ModalStartHook() {
    static std::function<void(TForm&)> hook;
    return hook;
}

// Until the window manager tells, a sizeable window's frame is taken to be the one of the
// 16-bit platform: 4 pixels around and a caption of 19.
constexpr QMargins kAssumedFrame(4, 23, 4, 4);

}  // namespace

TFormWindow::TFormWindow(TFormImpl& impl) : QWidget(nullptr, Qt::Window), impl_(impl) {}

bool TFormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager's frame shows up after the window does, with no event of its own.
    impl_.FrameMayBeKnown();
    if (event->type() == QEvent::WindowActivate) {
        impl_.Activated();
    }
    return handled;
}

void TFormWindow::closeEvent(QCloseEvent* event) {
    if (impl_.Closing()) {
        event->accept();
    } else {
        event->ignore();
    }
}

TFormImpl::TFormImpl(TForm& form, const TFormDescription& description)
    : form_(form),
      window_(new TFormWindow(*this)),
      sizeIncludesFrame_(description.SizeIncludesFrame),
      width_(description.Width),
      height_(description.Height),
      fixedSize_(description.BorderStyle == TBorderStyle::bsSingle) {
    window_->setObjectName(ToQt(description.Name));
    window_->setWindowTitle(ToQt(description.Caption));
    window_->setFont(DialogFont(description.FontHeight));
    QPalette palette = window_->palette();
    const TColor rgb = ColorToRGB(description.Color);
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
    window_->move(description.Left, description.Top);
    ApplySize();
}

TFormImpl::~TFormImpl() {
    Detach();
    delete window_;
}

void TFormImpl::ApplySize() {
    QSize client(width_, height_);
    if (sizeIncludesFrame_) {
        QMargins frame = kAssumedFrame;
        if (frameKnown_) {
            frame = window_->windowHandle()->frameMargins();
        }
        client -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    if (fixedSize_) {
        window_->setFixedSize(client);
    } else {
        window_->resize(client);
    }
}

void TFormImpl::FrameMayBeKnown() {
    if (!sizeIncludesFrame_ || frameKnown_ || window_->windowHandle() == nullptr) {
        return;
    }
    if (!window_->windowHandle()->frameMargins().isNull()) {
        frameKnown_ = true;
        ApplySize();
    }
}

bool TFormImpl::SizeSettled() const {
    if (!sizeIncludesFrame_) {
        return true;
    }
    const QRect frame = window_->frameGeometry();
    return frameKnown_ && frame.width() == width_ && frame.height() == height_;
}

void TFormImpl::Show() {
    if (!window_->isVisible()) {
        activatedThisShowing_ = false;
    }
    if (window_->focusWidget() == nullptr && firstFocus_ != nullptr) {
        firstFocus_->setFocus(Qt::TabFocusReason);
    }
    window_->show();
    if (QGuiApplication::platformName() != "offscreen") {
        window_->raise();  // the offscreen platform has no stacking
    }
    window_->activateWindow();
}

void TFormImpl::Close() {
    window_->close();
}

void TFormImpl::SetTransientParent(QWidget* owner) {
    window_->winId();  // makes the native window, so that it has a handle
    if (QWindow* handle = window_->windowHandle()) {
        handle->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
    }
}

int TFormImpl::ShowModal() {
    modalResult_ = 0;
    if (window_->isVisible()) {
        window_->hide();
    }
    window_->setWindowModality(Qt::ApplicationModal);
    // The window that was active gets the focus back when the dialog ends.
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    // The window manager is told that the dialog belongs to that window, so it keeps the dialog
    // above it and out of the task list. Qt tells an X11 window manager so (WM_TRANSIENT_FOR)
    // only for a window of the dialog type, so the window becomes one; it stays one, as a form
    // shown modally once is a dialog.
    if (window_->windowType() != Qt::Dialog) {
        window_->setWindowFlags((window_->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    }
    SetTransientParent(wasActive);
    QEventLoop loop;
    modalLoop_ = &loop;
    Show();
    if (std::function<void(TForm&)> hook = std::exchange(ModalStartHook(), {})) {
        QTimer::singleShot(0, window_, [this, hook] { hook(form_); });
    }
    while (window_->isVisible() && !detached_) {
        loop.exec();
    }
    modalLoop_ = nullptr;
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
    SetTransientParent(nullptr);
    if (wasActive != nullptr && wasActive->isVisible()) {
        wasActive->activateWindow();
    }
    return modalResult_;
}

void TFormImpl::SetModalResult(int result) {
    modalResult_ = result;
    if (modalLoop_ != nullptr && result != 0) {
        // The loop ends the dialog once the handler that set the result has returned.
        QTimer::singleShot(0, window_, [this] {
            if (modalLoop_ != nullptr && modalResult_ != 0 && window_->isVisible()) {
                window_->close();
            }
        });
    }
}

void TFormImpl::Detach() {
    detached_ = true;
    OnActivate = nullptr;
    OnClose = nullptr;
    if (modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
    window_->hide();
}

void TFormImpl::Activated() {
    if (detached_ || activatedThisShowing_ || !window_->isVisible()) {
        return;
    }
    activatedThisShowing_ = true;
    if (OnActivate) {
        Dispatch(OnActivate);
    }
}

bool TFormImpl::Closing() {
    if (detached_ || !window_->isVisible()) {
        return true;
    }
    if (closing_) {
        return false;
    }
    if (modalLoop_ != nullptr && modalResult_ == 0) {
        modalResult_ = mrCancel;
    }
    closing_ = true;
    if (OnClose) {
        Dispatch(OnClose);
    }
    closing_ = false;
    if (modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
    if (Application != nullptr && Application->MainForm() == &form_) {
        // The window hides as the close event returns; the loop ends after that.
        Application->MainFormClosed();
    }
    return true;
}

void TFormImpl::SetModalStartHook(std::function<void(TForm&)> hook) {
    ModalStartHook() = std::move(hook);
}
