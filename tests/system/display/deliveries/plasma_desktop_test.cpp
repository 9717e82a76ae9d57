// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "system/display/delivery_round.h"
#include "system/display/plasma_delivery.h"
#include "tests/system/display/deliveries/private_session.h"
#include "tests/system/display/deliveries/scenes.h"

namespace {

const std::string kShell = "org.kde.plasmashell";
const std::string kShellPath = "/PlasmaShell";

// A mock of the shell that records the scripts it is sent; the scripts then run against a fake
// shell of two desktops on the scene's two monitors, under node.
class PlasmaDesktop : public testing::Test {
  protected:
    static void SetUpTestSuite() { StartMock(kShell, kShellPath, "org.kde.PlasmaShell"); }
    void SetUp() override {
        MockControl(kShell, kShellPath, "AddMethod",
                    g_variant_new("(sssss)", "", "evaluateScript", "s", "", ""));
        MockControl(kShell, kShellPath, "ClearCalls", nullptr);
    }

    // The one script sent since the test began, run on the fake shell: its JSON report.
    std::string RunSentScript(const std::string& screens) {
        std::vector<TMockCall> calls = MockCalls(kShell, kShellPath);
        EXPECT_EQ(calls.size(), 1u);
        std::string report;
        if (calls.size() == 1 && calls[0].Method == "evaluateScript") {
            const std::string script = PrivateSession().Root + "/sent.js";
            std::ofstream(script) << g_variant_get_string(calls[0].Arguments.at(0), nullptr);
            report = RunCommand(
                {"node", std::string(TEST_SOURCE_DIR) + "/plasma_shell_fake.js", script, screens});
        }
        FreeCalls(calls);
        return report;
    }
};

// A value of the fake shell's JSON report: the text after `"key":` up to the next comma or brace.
std::string Field(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = json.find(quoted, from);
    if (at == std::string::npos) {
        return "(missing " + key + ")";
    }
    const std::size_t start = at + quoted.size();
    return json.substr(start, json.find_first_of(",}", start) - start);
}

std::string Unquote(const std::string& text) {
    return text.substr(1, text.size() - 2);
}

// Plasma's tiled mode centres the tile grid: each desktop gets its own screen's picture, 1:1.
TEST_F(PlasmaDesktop, APatternAloneIsEachScreensPictureDrawnUnscaled) {
    TPlasmaDelivery delivery;
    TDesktopScene scene = PatternScene();
    scene.ScreenWidth = 1024 + 800;
    scene.Monitors = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
    delivery.ShowDesktop(scene);
    const std::string report = RunSentScript(
        R"([{"x":0,"y":0,"width":1024,"height":768},{"x":1024,"y":0,"width":800,"height":600}])");
    const std::string group = "Wallpaper/org.kde.image/General/";
    const std::size_t second = report.find("\"plugin\"", report.find("\"plugin\"") + 1);
    for (const std::size_t from : {std::size_t{0}, second}) {
        EXPECT_EQ(Field(report, "plugin", from), "\"org.kde.image\"");
        ExpectPatternPicture(PathOfUri(Unquote(Field(report, group + "Image", from))),
                             from == 0 ? scene.Monitors[0] : scene.Monitors[1]);
        EXPECT_EQ(Field(report, group + "FillMode", from), "6");
        EXPECT_EQ(Field(report, group + "Color", from), "\"#50a030\"");
    }
}

TEST_F(PlasmaDesktop, ACentredWallpaperOnTwoMonitorsIsCentredOnEachDesktop) {
    TPlasmaDelivery delivery;
    const TCentredScene centred;
    delivery.ShowDesktop(centred.Scene);
    // The shell lists the right-hand screen first: each desktop still gets its own part.
    const std::string report = RunSentScript(
        R"([{"x":200,"y":0,"width":100,"height":100},{"x":0,"y":0,"width":200,"height":100}])");
    const std::string image = "Wallpaper/org.kde.image/General/Image";
    const std::size_t second = report.find("\"plugin\"", report.find("\"plugin\"") + 1);
    ExpectCentredPicture(PathOfUri(Unquote(Field(report, image))), 100, 100);
    ExpectCentredPicture(PathOfUri(Unquote(Field(report, image, second))), 200, 100);
    EXPECT_EQ(Field(report, "Wallpaper/org.kde.image/General/FillMode"), "6");
}

TEST_F(PlasmaDesktop, DelayReachesTheScreenLockerInMinutesAndBlinkTheToolkitsCycle) {
    TPlasmaDelivery delivery;
    delivery.SetScreenSaverTimeout(300);
    EXPECT_EQ(Field(RunSentScript("[]"), "kscreenlockerrc/Daemon/Timeout"), "5");
    MockControl(kShell, kShellPath, "ClearCalls", nullptr);
    delivery.SetCursorBlinkTime(530);
    EXPECT_EQ(Field(RunSentScript("[]"), "kdeglobals/KDE/CursorBlinkRate"), "1060");
}

TEST_F(PlasmaDesktop, AShellThatRefusesCostsOneLine) {
    MockControl(kShell, kShellPath, "AddMethod",
                g_variant_new("(sssss)", "", "evaluateScript", "s", "",
                              "raise dbus.exceptions.DBusException('scripting is locked', "
                              "name='org.kde.PlasmaShell.Error')"));
    TPlasmaDelivery delivery;
    testing::internal::CaptureStderr();
    delivery.ShowDesktop(PatternScene());
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("scripting is locked"), std::string::npos) << lines;
}

// The mock is busy for a moment after the delivery has given up on it.
TEST_F(PlasmaDesktop, AShellThatDoesNotAnswerCostsOneLineAfterTheBoundedWait) {
    MockControl(
        kShell, kShellPath, "AddMethod",
        g_variant_new("(sssss)", "", "evaluateScript", "s", "", "import time; time.sleep(2.5)"));
    TPlasmaDelivery delivery;
    testing::internal::CaptureStderr();
    delivery.ShowDesktop(PatternScene());
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find("Plasma shell"), std::string::npos) << lines;
}

// One change's calls share one bound: a shell that answers each just inside the per-call limit
// costs that bound once, with one line, not the limit again for every call. Last of the suite:
// the mock is still busy for a moment after the round has given up on it.
TEST_F(PlasmaDesktop, AShellAnsweringEachCallJustInsideItsLimitCostsOneBoundForTheWholeChange) {
    MockControl(
        kShell, kShellPath, "AddMethod",
        g_variant_new("(sssss)", "", "evaluateScript", "s", "", "import time; time.sleep(1.5)"));
    TPlasmaDelivery delivery;
    testing::internal::CaptureStderr();
    {
        const TDeliveryRound change;
        delivery.ShowDesktop(PatternScene());
        delivery.SetScreenSaverTimeout(300);
        delivery.SetCursorBlinkTime(530);
    }
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("did not take the settings within 2 s"), std::string::npos) << lines;
    // Nothing was asked once the bound had run out: no line claims the shell or the bus is gone.
    EXPECT_EQ(lines.find("not running"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("cannot be reached"), std::string::npos) << lines;
    std::vector<TMockCall> calls = MockCalls(kShell, kShellPath);
    EXPECT_LE(std::count_if(calls.begin(), calls.end(),
                            [](const TMockCall& call) { return call.Method == "evaluateScript"; }),
              2);
    FreeCalls(calls);
}

TEST(PlasmaScript, TextsCannotEndTheirLiteral) {
    const std::string hostile = "/home/a\"b\\c\n');evil();('\xE2\x80\xA8";
    EXPECT_EQ(ScriptString(hostile), "\"/home/a\\\"b\\\\c\\x0a');evil();('\\u2028\"");
}

}  // namespace
