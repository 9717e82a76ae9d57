// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

// GLib objects released when they go out of scope.
struct TGObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct TGVariantRelease {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using TVariantPtr = std::unique_ptr<GVariant, TGVariantRelease>;

// Every call waits this long at most: a desktop service that hangs costs the user a moment, not
// the program.
inline constexpr int kBusCallTimeoutMs = 2000;

// A private connection to the login session's bus, made for one delivery and closed after it.
// Private, because GLib's shared bus connection ends the whole process when the bus goes away.
class TSessionBus {
  public:
    // Connects at once; Connected() tells whether it worked and Error() why not.
    TSessionBus();
    ~TSessionBus();
    TSessionBus(const TSessionBus&) = delete;
    TSessionBus& operator=(const TSessionBus&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    const std::string& Error() const { return error_; }
    // The last call failed because nobody answered (no such service, or not within the wait),
    // not because the service refused it.
    bool Unanswered() const { return unanswered_; }
    GDBusConnection* Connection() const { return connection_; }

    // One method call with the bounded wait. `parameters` is consumed when floating. Nothing
    // on failure, with Error() saying why.
    std::optional<TVariantPtr> Call(const char* service, const char* path, const char* interface,
                                    const char* method, GVariant* parameters,
                                    const GVariantType* replyType);

  private:
    GDBusConnection* connection_ = nullptr;
    std::string error_;
    bool unanswered_ = false;
};

// The address of the session bus, or empty when there is none. Never "autolaunch:": a program
// that only wants to tell a desktop something must not start a bus of its own.
std::string SessionBusAddress();
