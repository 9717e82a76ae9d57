// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/plasma_delivery.h"

#include <cstdio>

#include "system/display/color_text.h"
#include "system/display/delivery_round.h"
#include "system/display/desktop_composition.h"
#include "system/display/desktop_units.h"
#include "system/display/display_report.h"
#include "system/display/scene_pictures.h"
#include "system/display/session_bus.h"

namespace {

// The image wallpaper's fill mode that draws a picture 1:1, centred. (Its tiled mode centres the
// tile grid on the screen, not at the corner, so even a pattern goes as each screen's picture.)
constexpr int kFillCentred = 6;

constexpr const char* kShell = "org.kde.plasmashell";

// The shell is not started on demand: a bus without it has no Plasma desktop to show anything.
bool ShellRuns(TSessionBus& bus) {
    // When the change's bound ran out, that line has said so.
    const bool timeLeft = DeliveryTimeLeft().count() > 0;
    if (!bus.Connected()) {
        if (timeLeft) {
            ReportDisplayProblem("the Plasma shell cannot be reached: " + bus.Error());
        }
        return false;
    }
    const std::optional<TVariantPtr> owned =
        bus.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "NameHasOwner", g_variant_new("(s)", kShell), G_VARIANT_TYPE("(b)"));
    if (!owned) {
        if (DeliveryTimeLeft().count() > 0) {
            ReportDisplayProblem("the session bus does not answer (" + bus.Error() +
                                 "); the settings do not reach the Plasma shell");
        }
        return false;
    }
    gboolean runs = FALSE;
    g_variant_get(owned->get(), "(b)", &runs);
    if (!runs) {
        ReportDisplayProblem("the Plasma shell is not running; the settings do not reach it");
    }
    return runs;
}

bool RunScript(TSessionBus& bus, const std::string& script) {
    if (!bus.Call(kShell, "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                  g_variant_new("(s)", script.c_str()), nullptr)) {
        ReportDisplayProblem("the Plasma shell does not take the settings: " + bus.Error());
        return false;
    }
    return true;
}

// A script that is all a setting needs, on a bus of its own.
void RunScriptWhenShellRuns(const std::string& script) {
    TSessionBus bus;
    if (ShellRuns(bus)) {
        RunScript(bus, script);
    }
}

}  // namespace

std::string ScriptString(const std::string& text) {
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            literal += escape;
        } else {
            literal += c;
        }
    }
    // U+2028 and U+2029 end a line inside a literal in older script engines.
    for (const std::string separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        for (std::size_t at = literal.find(separator); at != std::string::npos;
             at = literal.find(separator, at)) {
            literal.replace(at, separator.size(),
                            separator == "\xE2\x80\xA8" ? "\\u2028" : "\\u2029");
        }
    }
    return literal + "\"";
}

std::string PlasmaWallpaperScript(const std::vector<TPlasmaPicture>& pictures,
                                  const std::string& colour) {
    std::string script = "var pictures = [";
    for (const TPlasmaPicture& picture : pictures) {
        script += "{x: " + std::to_string(picture.X) + ", y: " + std::to_string(picture.Y) +
                  ", width: " + std::to_string(picture.Width) +
                  ", height: " + std::to_string(picture.Height) +
                  ", uri: " + ScriptString(picture.Uri) + "},";
    }
    script += "];\n";
    script += "var fillMode = " + std::to_string(kFillCentred) + ";\n";
    script += "var colour = " + ScriptString(colour) + ";\n";
    script +=
        "var all = desktops();\n"
        "for (var i = 0; i < all.length; i++) {\n"
        "    var d = all[i];\n"
        "    var uri = pictures[0].uri;\n"
        "    if (typeof screenGeometry === 'function' && d.screen >= 0) {\n"
        "        var g = screenGeometry(d.screen);\n"
        "        for (var p = 0; p < pictures.length; p++) {\n"
        "            if (pictures[p].x == g.x && pictures[p].y == g.y &&\n"
        "                pictures[p].width == g.width && pictures[p].height == g.height) {\n"
        "                uri = pictures[p].uri;\n"
        "            }\n"
        "        }\n"
        "    }\n"
        "    d.wallpaperPlugin = 'org.kde.image';\n"
        "    d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
        "    d.writeConfig('Image', uri);\n"
        "    d.writeConfig('FillMode', fillMode);\n"
        "    d.writeConfig('Color', colour);\n"
        "}\n";
    return script;
}

void TPlasmaDelivery::ShowDesktop(const TDesktopScene& scene) {
    TSessionBus bus;
    if (!ShellRuns(bus)) {
        return;
    }
    TScenePictures pictures(scene);
    std::vector<TPlasmaPicture> given;
    if (scene.Monitors.empty()) {
        const std::optional<TPictureFile> whole = pictures.WholeScreen();
        if (!whole) {
            return;
        }
        given.push_back({0, 0, scene.ScreenWidth, scene.ScreenHeight, whole->Uri});
    } else {
        // Each desktop shows its own screen's part, so the monitors together show the layout.
        for (std::size_t index = 0; index < scene.Monitors.size(); ++index) {
            const std::optional<TPictureFile> part = pictures.MonitorPart(index);
            if (!part) {
                return;
            }
            const TMonitor& monitor = scene.Monitors[index];
            given.push_back({monitor.X, monitor.Y, monitor.Width, monitor.Height, part->Uri});
        }
    }
    const std::string colour = HexColor(RasterPixelOf(scene.Description.Background));
    if (RunScript(bus, PlasmaWallpaperScript(given, colour))) {
        pictures.HandedOver();
    }
}

void TPlasmaDelivery::SetScreenSaverTimeout(int seconds) {
    // The screen locker's idle time, in minutes.
    RunScriptWhenShellRuns(
        "var locker = ConfigFile('kscreenlockerrc', 'Daemon');\n"
        "locker.writeEntry('Timeout', " +
        std::to_string(DelayInUnits(seconds, 60)) + ");\n");
}

void TPlasmaDelivery::SetCursorBlinkTime(int milliseconds) {
    // The toolkit's blink cycle that Plasma's programs read.
    RunScriptWhenShellRuns(
        "var globals = ConfigFile('kdeglobals', 'KDE');\n"
        "globals.writeEntry('CursorBlinkRate', " +
        std::to_string(BlinkCycleMilliseconds(milliseconds)) + ");\n");
}
