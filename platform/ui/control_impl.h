// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>

#include "platform/strings/display_text.h"
#include "platform/ui/events.h"

// Where a change of a control's value came from. The user's change runs the handler through
// Dispatch; a change the program makes by its own call runs the handler inside that call, after
// the change, so that an exception ends the calling handler there as well.
class TChangeSource {
  public:
    void Changed(const TNotifyEvent& handler) {
        if (fromCode_) {
            pending_ = true;
        } else if (handler) {
            Dispatch(handler);
        }
    }
    template <class F>
    void FromCode(F&& change, const TNotifyEvent& handler) {
        const bool outer = std::exchange(fromCode_, true);
        std::forward<F>(change)();
        fromCode_ = outer;
        if (!outer && std::exchange(pending_, false) && handler) {
            handler();
        }
    }
    // A change that runs no handler at all.
    template <class F>
    void Silently(F&& change) {
        const bool outer = std::exchange(fromCode_, true);
        std::forward<F>(change)();
        fromCode_ = outer;
        if (!outer) {
            pending_ = false;
        }
    }

  private:
    bool fromCode_ = false;
    bool pending_ = false;
};

// The Qt side of a control, private to the platform layer. The widget belongs to its Qt parent;
// connections are made with Context() so that they end with the control object.
class TControlImpl {
  public:
    explicit TControlImpl(QWidget* widget) : widget_(widget), context_(new QObject) {}
    virtual ~TControlImpl() = default;
    TControlImpl(const TControlImpl&) = delete;
    TControlImpl& operator=(const TControlImpl&) = delete;

    QWidget* Widget() const { return widget_.data(); }
    QObject* Context() const { return context_.get(); }
    TChangeSource& Changes() { return changes_; }

    template <class W>
    W* As() const {
        return static_cast<W*>(widget_.data());
    }

  private:
    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> context_;
    TChangeSource changes_;
};

// The programs' texts are bytes: shown as UTF-8 when they are, else as Windows-1252. A text the
// user types goes back as UTF-8; a control that shows texts from files and gives them back (the
// combo box) keeps their bytes beside what it shows, so they go back exactly as they came.
inline QString ToQt(const std::string& text) {
    const std::string shown = DisplayText(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}
inline std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
