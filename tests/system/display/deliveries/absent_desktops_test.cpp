// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "system/display/delivery_choice.h"
#include "system/display/gsettings_delivery.h"
#include "system/display/picture_folder.h"
#include "system/display/xfce_delivery.h"
#include "tests/system/display/deliveries/private_session.h"
#include "tests/system/display/deliveries/scenes.h"

namespace {

// Checks what an unreachable desktop costs: no session bus, a bus that never answers, schemas that
// are not installed, an override with an unknown name. The tests count the lines written on
// standard error, and two of them compare the picture folder before and after, so that a failed
// delivery leaves neither a flood of messages nor a stray picture. The environment variables they
// change belong to the whole process, so each test puts them back before it ends.
std::set<std::string> PictureFiles() {
    std::set<std::string> names;
    // Given an error code, the iterator of a missing folder is empty instead of throwing, so a
    // folder not yet made counts as no pictures.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(PictureDirectory(), ignored)) {
        names.insert(entry.path().filename());
    }
    return names;
}

// Picture, delay and blink to one desktop: what it wrote on standard error.
std::string DeliverEverything(TDesktopDelivery& delivery) {
    const TCentredScene centred;
    testing::internal::CaptureStderr();
    // Two pictures, a delay and a blink time are four requests; a delivery that reported every
    // failure anew would write more lines than the tests allow.
    delivery.ShowDesktop(PatternScene());
    delivery.ShowDesktop(centred.Scene);
    delivery.SetScreenSaverTimeout(300);
    delivery.SetCursorBlinkTime(530);
    return testing::internal::GetCapturedStderr();
}

int Lines(const std::string& text) {
    // Counts line ends, so a last line without one would not count.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A session whose bus is gone: every D-Bus desktop costs one line and leaves no picture.
TEST(AbsentDesktops, WithoutABusEachDesktopCostsOneLineAndNothingElse) {
    const std::string bus = PrivateSession().BusAddress;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + PrivateSession().Root + "/no-bus").c_str(),
           1);
    const std::set<std::string> before = PictureFiles();
    for (const char* name : {"xfce", "plasma", "portal"}) {
        const std::unique_ptr<TDesktopDelivery> delivery = MakeDesktopDelivery(name);
        const std::string lines = DeliverEverything(*delivery);
        // The portal has no delay or blink to be told: its one line is the picture's.
        EXPECT_EQ(Lines(lines), 1) << name << ":\n" << lines;
    }
    EXPECT_EQ(PictureFiles(), before);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
}

// A bus that takes the connection and then says nothing, as a stopped bus daemon does: the kernel
// queues the connection, nobody reads it.
TEST(AbsentDesktops, ABusThatNeverAnswersCostsOneLineAfterTheBoundedWait) {
    const std::string socketPath = PrivateSession().Root + "/silent-bus";
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array; snprintf keeps within it and ends the path with a zero
    // byte.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 8), 0);
    const std::string bus = PrivateSession().BusAddress;
    // Set after the last ASSERT, which would leave the test at once and the silent address in
    // place for the tests that follow.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socketPath).c_str(), 1);

    TXfceDelivery delivery;
    testing::internal::CaptureStderr();
    delivery.ShowDesktop(PatternScene());
    const std::string lines = testing::internal::GetCapturedStderr();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    close(silent);
    EXPECT_EQ(Lines(lines), 1) << lines;
    EXPECT_NE(lines.find("does not answer"), std::string::npos) << lines;
}

TEST(AbsentDesktops, ADesktopWhoseSchemasAreNotInstalledIsPassedOverWithALineEach) {
    // Names three schemas, for background, session and interface. Both pictures use the first, so
    // four requests come to three lines.
    const TGSettingsDesktop absent = {"absent",
                                      "Absent",
                                      "org.example.absent.background",
                                      "picture-uri",
                                      true,
                                      "org.example.absent.session",
                                      1,
                                      "org.example.absent.interface",
                                      true};
    TGSettingsDelivery delivery(absent);
    const std::set<std::string> before = PictureFiles();
    const std::string lines = DeliverEverything(delivery);
    EXPECT_EQ(Lines(lines), 3) << lines;  // one for each schema, however often it is asked for
    EXPECT_NE(lines.find("org.example.absent.background"), std::string::npos) << lines;
    EXPECT_EQ(PictureFiles(), before);
}

TEST(AbsentDesktops, AnOverrideNamingNoKnownDesktopCostsOneLine) {
    // One known name and one unknown: the bad one must not cost the good one its delivery.
    setenv("BACKDROP_DESKTOP", "gnome,amiga", 1);
    testing::internal::CaptureStderr();
    // The offscreen platform chooses no desktop of itself, so gnome can come only from the
    // override.
    const TDeliveryChoice choice = ChooseDeliveries({"offscreen", {}});
    const std::string lines = testing::internal::GetCapturedStderr();
    unsetenv("BACKDROP_DESKTOP");
    // Stops here on an empty list, as the next line reads its first element.
    ASSERT_EQ(choice.Deliveries.size(), 1u);
    EXPECT_EQ(choice.Deliveries[0]->Name(), "gnome");
    EXPECT_EQ(Lines(lines), 1) << lines;
    EXPECT_NE(lines.find("amiga"), std::string::npos) << lines;
}

}  // namespace
