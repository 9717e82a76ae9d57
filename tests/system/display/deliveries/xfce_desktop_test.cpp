// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "system/display/xfce_delivery.h"
#include "tests/system/display/deliveries/private_session.h"
#include "tests/system/display/deliveries/scenes.h"

namespace {

// Runs the Xfce delivery against the real xfconf service on the private bus and reads the results
// back with xfconf-query. Where the number and order of writes matter, a second connection turns
// into a bus monitor and collects the SetProperty calls as they pass. Its filter adds to a list on
// the connection's thread while the test waits on a condition variable, so a mutex guards the
// list. The last test needs no service: it gives property names straight to the function that
// finds monitors and workspaces.
std::string Query(const std::string& channel, const std::string& property) {
    return RunCommand({"xfconf-query", "-c", channel, "-p", property});
}

// The properties given to xfconf, as a monitor of the private bus sees the calls go by.
class TXfconfSets {
  public:
    TXfconfSets() {
        GError* error = nullptr;
        connection_ = g_dbus_connection_new_for_address_sync(
            PrivateSession().BusAddress.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        EXPECT_NE(connection_, nullptr) << (error ? error->message : "");
        g_clear_error(&error);
        if (!connection_) {
            // The destructor copes with the null connection, but Taken would then wait out its
            // limit and fail.
            return;
        }
        // Added before the connection becomes a monitor, so that no call passes unseen between the
        // two steps.
        g_dbus_connection_add_filter(connection_, &TXfconfSets::Seen, this, nullptr);
        // The rule lets through only xfconf's SetProperty calls; reads by the delivery or by
        // xfconf-query are not recorded.
        const char* rules[] = {
            "type='method_call',interface='org.xfce.Xfconf',member='SetProperty'", nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.Monitoring", "BecomeMonitor", g_variant_new("(^asu)", rules, 0u),
            nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        EXPECT_NE(reply, nullptr) << (error ? error->message : "");
        g_clear_error(&error);
        if (reply) {
            g_variant_unref(reply);
        }
    }
    ~TXfconfSets() {
        if (connection_) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
    }
    // The filter holds this object's address, so the object must not be copied or moved.
    TXfconfSets(const TXfconfSets&) = delete;
    TXfconfSets& operator=(const TXfconfSets&) = delete;

    // The properties set since the last call ("channel property"), in order: once a marker set
    // after them has gone by, the bus has shown every call made before it.
    std::vector<std::string> Taken() {
        // A new number each time, so that a marker from an earlier call cannot end the wait too
        // soon.
        const std::string marker = "/marker" + std::to_string(++markers_);
        RunCommand(
            {"xfconf-query", "-c", "test-markers", "-p", marker, "-n", "-t", "int", "-s", "1"});
        std::unique_lock lock(mutex_);
        // The condition is tested under the lock before the first wait, so a marker that has
        // already gone by is not missed. The 30 seconds only bound a failing run.
        const bool marked = seen_changed_.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(sets_.begin(), sets_.end(), "test-markers " + marker) != sets_.end();
        });
        EXPECT_TRUE(marked) << "the bus monitor never saw " << marker;
        // Stops just before the marker, which is not part of the result. If the marker never came,
        // the search ends at the end of the list and everything seen so far is returned.
        std::vector<std::string> taken(
            sets_.begin(), std::find(sets_.begin(), sets_.end(), "test-markers " + marker));
        sets_.clear();
        return taken;
    }

  private:
    // On the connection's own thread. Calls seen as a monitor are dropped here: they are not
    // this connection's to answer.
    static GDBusMessage* Seen(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                              gpointer self) {
        // Replies and outgoing messages must go through untouched: the constructor's own
        // BecomeMonitor call depends on them.
        if (!incoming ||
            g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
            return message;
        }
        auto* sets = static_cast<TXfconfSets*>(self);
        const gchar* channel = nullptr;
        const gchar* property = nullptr;
        GVariant* body = g_dbus_message_get_body(message);
        if (body && g_variant_is_of_type(body, G_VARIANT_TYPE("(ssv)"))) {
            // The names are only lent by the message, so they are copied into the list before it
            // is released; the null pointer skips the value.
            g_variant_get(body, "(&s&s@v)", &channel, &property, nullptr);
            const std::lock_guard lock(sets->mutex_);
            sets->sets_.push_back(std::string(channel) + " " + property);
            sets->seen_changed_.notify_all();
        }
        // The filter owns the message. Returning null tells GDBus that it was consumed, so the
        // reference has to be dropped here.
        g_object_unref(message);
        return nullptr;
    }

    GDBusConnection* connection_ = nullptr;
    std::mutex mutex_;
    std::condition_variable seen_changed_;
    // Guarded by mutex_, as the filter adds to it from another thread.
    std::vector<std::string> sets_;
    int markers_ = 0;
};

// The real xfconf service, started by the private bus on the first call. The desktop has
// written its backgrounds for two monitors, not for every workspace; the window manager has
// three workspaces.
class XfceDesktop : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* property : {"/backdrop/screen0/monitorVirtual-1/workspace0/last-image",
                                     "/backdrop/screen0/monitorVirtual-2/workspace0/last-image",
                                     "/backdrop/screen0/monitorVirtual-2/workspace1/last-image"}) {
            RunCommand({"xfconf-query", "-c", "xfce4-desktop", "-p", property, "-n", "-t", "string",
                        "-s", "/usr/share/backgrounds/xfce/old.png"});
        }
        // Workspaces 0 to 2, while the backgrounds above go no higher than workspace 1: a delivery
        // that went by the backgrounds alone would leave workspace 2 out.
        RunCommand({"xfconf-query", "-c", "xfwm4", "-p", "/general/workspace_count", "-n", "-t",
                    "int", "-s", "3"});
    }

    // Every monitor on every workspace: what `check` expects of its folder of properties.
    template <typename Check>
    void ForEachBackdrop(Check check) {
        for (const char* monitor : {"monitorVirtual-1", "monitorVirtual-2"}) {
            for (int workspace = 0; workspace < 3; ++workspace) {
                SCOPED_TRACE(std::string(monitor) + " workspace " + std::to_string(workspace));
                // The folder ends in a slash, as in
                // "/backdrop/screen0/monitorVirtual-1/workspace0/", so a check only appends the
                // property's name.
                check(std::string("/backdrop/screen0/") + monitor + "/workspace" +
                      std::to_string(workspace) + "/");
            }
        }
    }
};

TEST_F(XfceDesktop, APatternAloneIsTiledOnEveryMonitorAndWorkspaceOverTheColour) {
    TXfceDelivery delivery;
    delivery.ShowDesktop(PatternScene());
    ForEachBackdrop([](const std::string& folder) {
        ExpectPatternTile(Query("xfce4-desktop", folder + "last-image"));
        EXPECT_EQ(Query("xfce4-desktop", folder + "image-style"), "2");
        EXPECT_EQ(Query("xfce4-desktop", folder + "color-style"), "0");
        // 0x50, 0xA0, 0x30 and opaque.
        EXPECT_EQ(Query("xfce4-desktop", folder + "rgba1"),
                  "Value is an array with 4 items:\n\n0.313725\n0.627451\n0.188235\n1.000000");
    });
}

TEST_F(XfceDesktop, ACentredWallpaperOnTwoMonitorsSpansThemCentredOnEach) {
    TXfceDelivery delivery;
    const TCentredScene centred;
    delivery.ShowDesktop(centred.Scene);
    ForEachBackdrop([](const std::string& folder) {
        ExpectCentredOnEachMonitor(Query("xfce4-desktop", folder + "last-image"));
        EXPECT_EQ(Query("xfce4-desktop", folder + "image-style"), "6");
    });
}

// Setting a property again to the value it holds makes no change: only what differs is given.
TEST_F(XfceDesktop, AChangeGivesOnlyThePropertiesWhoseValueDiffers) {
    // Must exist before the first delivery, as a monitor sees only the calls made after it
    // started.
    TXfconfSets sets;
    TXfceDelivery delivery;
    delivery.ShowDesktop(PatternScene());
    EXPECT_FALSE(sets.Taken().empty());

    delivery.ShowDesktop(PatternScene());
    EXPECT_EQ(sets.Taken(), std::vector<std::string>{}) << "the same desktop again";

    TDesktopScene recoloured = PatternScene();
    recoloured.Description.Background = 0x102030;
    delivery.ShowDesktop(recoloured);
    // The colour and the tile that shows it: the style stays.
    std::vector<std::string> expected;
    ForEachBackdrop([&](const std::string& folder) {
        // The lists are compared in order: monitor by monitor, workspace by workspace, and the
        // colour before the image. Two monitors with three workspaces and two properties each make
        // twelve entries.
        expected.push_back("xfce4-desktop " + folder + "rgba1");
        expected.push_back("xfce4-desktop " + folder + "last-image");
    });
    EXPECT_EQ(sets.Taken(), expected);
}

TEST_F(XfceDesktop, DelayInMinutesAndBlinkCycleInMilliseconds) {
    TXfceDelivery delivery;
    delivery.SetScreenSaverTimeout(300);
    EXPECT_EQ(Query("xfce4-screensaver", "/saver/idle-activation/delay"), "5");
    // 90 seconds are 1.5 minutes and must come out as 2, so the delay is not simply cut down to
    // whole minutes.
    delivery.SetScreenSaverTimeout(90);
    EXPECT_EQ(Query("xfce4-screensaver", "/saver/idle-activation/delay"), "2");
    delivery.SetCursorBlinkTime(530);
    // The given 530 ms are half a cycle, and xsettings takes the whole one: 2 x 530 = 1060.
    EXPECT_EQ(Query("xsettings", "/Net/CursorBlinkTime"), "1060");
    EXPECT_EQ(Query("xsettings", "/Net/CursorBlink"), "true");
}

TEST(XfceBackdrops, MonitorsAndWorkspacesAreFoundInTheDesktopsOwnProperties) {
    const TXfceBackdrops found = FindXfceBackdrops({
        "/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
        "/backdrop/screen0/monitorHDMI-1/workspace3/image-style",
        "/backdrop/screen0/monitoreDP-1/workspace1/rgba1",
        "/backdrop/single-workspace-mode",
        "/backdrop/screen0/monitorDP-2",                     // no workspace: not a backdrop
        "/backdrop/screen0/monitorX/workspaceZ/last-image",  // a monitor, no number
        "/desktop-icons/style",
    });
    // Monitors come in order of first appearance and without repeats: HDMI-1 is named twice but
    // listed once. monitorX counts because a workspace folder follows it, even though that folder
    // has no number.
    EXPECT_EQ(found.Monitors, (std::vector<std::string>{"/backdrop/screen0/monitorHDMI-1",
                                                        "/backdrop/screen0/monitoreDP-1",
                                                        "/backdrop/screen0/monitorX"}));
    // The highest number over all monitors together, here from HDMI-1's workspace3; eDP-1 reaches
    // only 1.
    EXPECT_EQ(found.HighestWorkspace, 3);
}

}  // namespace
