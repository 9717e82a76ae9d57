// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QMargins>
#include <QWidget>
#include <functional>

#include "platform/ui/events.h"
#include "platform/ui/form_description.h"

class TForm;
class TFormImpl;

// The top-level window of a form. It hands activation and closing to its form; Enter and
// Escape mean nothing to it, as it is no dialog.
class TFormWindow : public QWidget {
  public:
    explicit TFormWindow(TFormImpl& impl);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    TFormImpl& impl_;
};

// The Qt side of a form, private to the platform layer.
class TFormImpl {
  public:
    TFormImpl(TForm& form, const TFormDescription& description);
    ~TFormImpl();
    TFormImpl(const TFormImpl&) = delete;
    TFormImpl& operator=(const TFormImpl&) = delete;

    TForm& Form() const { return form_; }
    TFormWindow* Window() const { return window_; }

    TNotifyEvent OnActivate;
    TNotifyEvent OnClose;

    void Show();
    void Close();
    int ShowModal();
    // The window a dialog belongs to, for the window manager; none when null.
    void SetTransientParent(QWidget* owner);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    bool InModalLoop() const { return modalLoop_ != nullptr; }

    // The control that has the focus when the window first shows.
    void SetFirstFocus(QWidget* widget) { firstFocus_ = widget; }

    // The form is going away: no handler runs any more.
    void Detach();

    // Called by the window.
    void Activated();
    bool Closing();  // false: the window stays open
    void FrameMayBeKnown();
    // The window has the size its description asks for, frame included where it says so.
    bool SizeSettled() const;

    // Window tests: runs once with the next form that starts a modal loop, inside that loop.
    static void SetModalStartHook(std::function<void(TForm&)> hook);

  private:
    void ApplySize();

    TForm& form_;
    TFormWindow* window_;  // owned here; deleted with the form
    bool sizeIncludesFrame_;
    int width_;
    int height_;
    bool fixedSize_;
    bool frameKnown_ = false;
    bool activatedThisShowing_ = false;
    bool closing_ = false;
    bool detached_ = false;
    int modalResult_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    QWidget* firstFocus_ = nullptr;
};
