// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/display/deliveries/private_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "system/display/session_bus.h"

namespace {

// Gives the test program a login session of its own and the tools to drive D-Bus mocks in it. An
// environment registered with GoogleTest creates a temporary root, points the XDG variables into
// it, starts a bus and exports its address, so that commands and mocks started later inherit all
// of it. The process ids of the bus and the mocks gather in one list, which teardown walks
// backwards before it deletes the root. Tests set up a mock through MockControl, read what it
// recorded through MockCalls and hand the result to FreeCalls.
TPrivateSession session;
std::vector<GPid> started;

void EndStarted() {
    // Mocks first, then the bus they are on.
    for (auto pid = started.rbegin(); pid != started.rend(); ++pid) {
        kill(*pid, SIGTERM);
        // Waiting here is possible because the processes are spawned with
        // G_SPAWN_DO_NOT_REAP_CHILD; it also ensures each one is gone before the next is ended and
        // before the folder is removed.
        waitpid(*pid, nullptr, 0);
    }
    started.clear();
    // The root stays empty if mkdtemp failed, and then there is nothing to remove.
    if (!session.Root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(session.Root, ignored);
    }
}

// Builds the null-terminated array that GLib's spawn calls expect. The pointers borrow from the
// given strings, so those must outlive the result and stay unchanged.
std::vector<gchar*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<gchar*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<gchar*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

class TPrivateSessionEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X's in place.
        char root[] = "/tmp/desktops-XXXXXX";
        ASSERT_NE(mkdtemp(root), nullptr);
        session.Root = root;
        session.ConfigHome = session.Root + "/config";
        session.DataHome = session.Root + "/data";
        std::filesystem::create_directories(session.ConfigHome);
        std::filesystem::create_directories(session.DataHome);
        setenv("XDG_CONFIG_HOME", session.ConfigHome.c_str(), 1);
        setenv("XDG_DATA_HOME", session.DataHome.c_str(), 1);
        // With this backend GSettings keeps its values in a file under the configuration folder,
        // so XDG_CONFIG_HOME has to point into the root.
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");

        // The bus prints its address once it listens.
        std::vector<std::string> argv = {"dbus-daemon", "--session", "--nofork",
                                         "--print-address=1"};
        GPid pid = 0;
        gint output = -1;
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_async_with_pipes(
            nullptr, ArgvOf(argv).data(), nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
            nullptr, &pid, nullptr, &output, nullptr, &error))
            << (error ? error->message : "");
        started.push_back(pid);
        FILE* lines = fdopen(output, "r");
        char address[1024] = {};
        ASSERT_NE(std::fgets(address, sizeof address, lines), nullptr) << "the bus did not start";
        std::fclose(lines);
        session.BusAddress = address;
        // Strips the line end that fgets keeps. If nothing but line ends was read, npos + 1 wraps
        // to 0 and the address becomes empty.
        session.BusAddress.erase(session.BusAddress.find_last_not_of("\n") + 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", session.BusAddress.c_str(), 1);
    }
    void TearDown() override { EndStarted(); }
};

// Runs during static initialisation, before main, so a program only has to link this code to get
// the session. GoogleTest takes ownership of the environment.
const auto* const registered = testing::AddGlobalTestEnvironment(new TPrivateSessionEnvironment);

}  // namespace

// The strings are empty until the environment's SetUp has run, so they must not be read during
// static initialisation.
const TPrivateSession& PrivateSession() {
    return session;
}

std::string RunCommand(const std::vector<std::string>& argv) {
    gchar* output = nullptr;
    gchar* errors = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const gboolean ran = g_spawn_sync(nullptr, ArgvOf(argv).data(), nullptr, G_SPAWN_SEARCH_PATH,
                                      nullptr, nullptr, &output, &errors, &status, &error);
    std::string text = output ? output : "";
    // The command's own error output if it ran, otherwise the reason it could not be started.
    const std::string complaint = errors ? errors : (error ? error->message : "");
    g_free(output);
    g_free(errors);
    g_clear_error(&error);
    // Covers both a command that could not start and one that ended with a non-zero status; the
    // text is still returned, as the expectation does not stop the test.
    EXPECT_TRUE(ran && g_spawn_check_wait_status(status, nullptr))
        << argv[0] << " " << (argv.size() > 1 ? argv[1] : "") << ": " << complaint;
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

void StartMock(const std::string& service, const std::string& path, const std::string& interface) {
    std::vector<std::string> argv = {
        "/usr/bin/python3", "-m", "dbusmock", "--session", service, path, interface};
    GPid pid = 0;
    GError* error = nullptr;
    ASSERT_TRUE(
        g_spawn_async(nullptr, ArgvOf(argv).data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                               G_SPAWN_STDOUT_TO_DEV_NULL),
                      nullptr, nullptr, &pid, &error))
        << (error ? error->message : "");
    // Listed before the wait, so that a mock that never takes its name is still ended at teardown.
    started.push_back(pid);
    // Returns once the mock owns its name on the bus.
    RunCommand({"gdbus", "wait", "--session", "--timeout", "60", service});
}

void MockControl(const std::string& service, const std::string& path, const char* method,
                 GVariant* parameters) {
    TSessionBus bus;
    ASSERT_TRUE(bus.Connected()) << bus.Error();
    ASSERT_TRUE(bus.Call(service.c_str(), path.c_str(), "org.freedesktop.DBus.Mock", method,
                         parameters, nullptr))
        << bus.Error();
}

std::vector<TMockCall> MockCalls(const std::string& service, const std::string& path) {
    std::vector<TMockCall> calls;
    TSessionBus bus;
    std::optional<TVariantPtr> reply =
        bus.Call(service.c_str(), path.c_str(), "org.freedesktop.DBus.Mock", "GetCalls", nullptr,
                 G_VARIANT_TYPE("(a(tsav))"));
    EXPECT_TRUE(reply) << bus.Error();
    if (!reply) {
        return calls;
    }
    // The reply holds one array whose entries are a timestamp, the method name and the arguments,
    // each argument boxed in a variant. Only children 1 and 2 of an entry are read.
    GVariant* list = g_variant_get_child_value(reply->get(), 0);
    for (gsize i = 0; i < g_variant_n_children(list); ++i) {
        GVariant* call = g_variant_get_child_value(list, i);
        TMockCall recorded;
        GVariant* name = g_variant_get_child_value(call, 1);
        recorded.Method = g_variant_get_string(name, nullptr);
        g_variant_unref(name);
        GVariant* arguments = g_variant_get_child_value(call, 2);
        for (gsize a = 0; a < g_variant_n_children(arguments); ++a) {
            GVariant* boxed = g_variant_get_child_value(arguments, a);
            // Unboxing returns a new reference, which outlives the reply and belongs to the list
            // until FreeCalls drops it.
            recorded.Arguments.push_back(g_variant_get_variant(boxed));
            g_variant_unref(boxed);
        }
        g_variant_unref(arguments);
        g_variant_unref(call);
        calls.push_back(std::move(recorded));
    }
    g_variant_unref(list);
    return calls;
}

void FreeCalls(std::vector<TMockCall>& calls) {
    for (TMockCall& call : calls) {
        for (GVariant* argument : call.Arguments) {
            g_variant_unref(argument);
        }
    }
    // Emptying the list keeps a second FreeCalls from dropping the same references again.
    calls.clear();
}
