// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/session_bus.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/files/base_directories.h"
#include "system/display/delivery_round.h"

// Finds the login session's bus, connects to it privately and makes blocking calls whose waits are
// bounded. The address comes from a non-empty environment variable, else from a socket named bus
// in the runtime directory, else it is empty. The TSessionBus constructor passes it to
// ConnectWithin, and Call then uses the connection until the destructor flushes and closes it.
// Connecting and calling both take their wait from CallWait, so together they draw on the time
// left in the delivery round.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return address;
    }
    if (const std::filesystem::path runtime = RuntimeHome(); !runtime.empty()) {
        const std::string socket = runtime.string() + "/bus";
        struct stat status {};
        if (stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return {};
}

namespace {

// Lives on ConnectWithin's stack while GLib holds a pointer to it, so that function must not
// return before Done is set.
struct TConnecting {
    GDBusConnection* Connection = nullptr;
    GError* Error = nullptr;
    bool Done = false;
};

void Connected(GObject* /*source*/, GAsyncResult* result, gpointer data) {
    auto* connecting = static_cast<TConnecting*>(data);
    connecting->Connection = g_dbus_connection_new_for_address_finish(result, &connecting->Error);
    connecting->Done = true;
}

// Cancelling does not end the wait by itself: the pending connect then finishes with an error, and
// Connected sets Done.
gboolean GiveUp(gpointer cancellable) {
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
}

// Connects and authenticates within the bounded wait: a bus that accepts the connection and then
// says nothing (a stopped daemon) must not hold the program.
GDBusConnection* ConnectWithin(const std::string& address, int milliseconds, std::string& error) {
    GMainContext* context = g_main_context_new();
    // Pushed before the connect starts, so its completion arrives in this context and the loop
    // below runs none of the program's other sources.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    TConnecting connecting;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, Connected, &connecting);
    GSource* timeout = g_timeout_source_new(static_cast<guint>(milliseconds));
    g_source_set_callback(timeout, GiveUp, cancellable, nullptr);
    // The timer has to sit in the same private context, the only one the loop iterates.
    g_source_attach(timeout, context);
    while (!connecting.Done) {
        g_main_context_iteration(context, TRUE);
    }
    // Destroyed before the cancellable is released, as the timer holds a bare pointer to it.
    g_source_destroy(timeout);
    g_source_unref(timeout);
    const bool gaveUp = g_cancellable_is_cancelled(cancellable);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // The connection decides, not the timer: one that succeeded just as the time ran out is still
    // used.
    if (!connecting.Connection) {
        error = gaveUp ? "the session bus does not answer"
                       : (connecting.Error ? connecting.Error->message
                                           : "the session bus cannot be reached");
    }
    g_clear_error(&connecting.Error);
    return connecting.Connection;
}

// A call's wait: its own bound, or what is left of the round's when that is less.
int CallWait() {
    // With 700 ms left in the round the wait is 700, with 5000 left it is 2000. Callers take 0 as
    // no time left and do not start.
    return static_cast<int>(std::min<std::int64_t>(kBusCallTimeoutMs, DeliveryTimeLeft().count()));
}

}  // namespace

TSessionBus::TSessionBus() {
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        error_ = "there is no session bus";
        return;
    }
    const int wait = CallWait();
    if (wait == 0) {
        error_ = "no time was left to reach the session bus";
        ReportDeliveryTimeRanOut("the session bus");
        return;
    }
    connection_ = ConnectWithin(address, wait, error_);
    if (connection_) {
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
    }
}

TSessionBus::~TSessionBus() {
    if (connection_) {
        // Sends what is queued before the connection goes.
        g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
}

std::optional<TVariantPtr> TSessionBus::Call(const char* service, const char* path,
                                             const char* interface, const char* method,
                                             GVariant* parameters, const GVariantType* replyType) {
    if (!connection_) {
        unanswered_ = true;
        // The GLib call below would consume floating parameters; a return before it has to do the
        // same, or they would leak. Parameters that are not floating stay the caller's.
        if (parameters && g_variant_is_floating(parameters)) {
            g_variant_unref(g_variant_ref_sink(parameters));
        }
        return std::nullopt;
    }
    const int wait = CallWait();
    if (wait == 0) {
        unanswered_ = true;
        error_ = "no time was left for the call";
        if (parameters && g_variant_is_floating(parameters)) {
            g_variant_unref(g_variant_ref_sink(parameters));
        }
        ReportDeliveryTimeRanOut(service);
        return std::nullopt;
    }
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(connection_, service, path, interface, method, parameters,
                                    replyType, G_DBUS_CALL_FLAGS_NONE, wait, nullptr, &error);
    unanswered_ = false;
    if (!reply) {
        // Timeouts and a missing service count as unanswered. Other errors, such as access denied,
        // are an answer and leave the flag false.
        unanswered_ = !error || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
                      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
                      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
        if (error) {
            // The remote error's own name says more than GLib's wrapping of it.
            g_dbus_error_strip_remote_error(error);
            error_ = error->message;
        } else {
            error_ = "no answer";
        }
        g_clear_error(&error);
        // A call that used up its own 2000 ms while the round still has time is not reported as
        // the round running out.
        if (unanswered_ && DeliveryTimeLeft().count() == 0) {
            ReportDeliveryTimeRanOut(service);
        }
        return std::nullopt;
    }
    return TVariantPtr(reply);
}
