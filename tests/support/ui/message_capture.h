// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "platform/ui/application.h"

namespace ui_test {

// Collects the message boxes shown while it lives; nothing blocks.
class MessageCapture {
  public:
    MessageCapture() {
        Application->SetMessageSink(
            [this](const TMessageRecord& message) { messages_.push_back(message); });
    }
    ~MessageCapture() { Application->SetMessageSink({}); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<TMessageRecord>& Messages() const { return messages_; }

  private:
    std::vector<TMessageRecord> messages_;
};

}  // namespace ui_test
