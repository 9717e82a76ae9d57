// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/xfce_delivery.h"

#include <algorithm>
#include <cstdlib>

#include "system/display/desktop_composition.h"
#include "system/display/desktop_units.h"
#include "system/display/display_report.h"
#include "system/display/scene_pictures.h"
#include "system/display/session_bus.h"
#include "system/display/xfce_redraws.h"

namespace {

// Carries the desktop picture, the screen saver's delay and the caret blink to xfconf through
// calls on the session bus. Each public call makes a TXfconf of its own and gives up, after a
// report, when the bus is not connected. ShowDesktop turns the property names already stored into
// monitor folders and a highest workspace, then writes four properties into each workspace's
// folder. Changes to the workspace on show go one at a time through TXfceRedraws, which has to
// forget earlier drawings before a change and wait after it.
constexpr const char* kService = "org.xfce.Xfconf";
constexpr const char* kPath = "/org/xfce/Xfconf";
constexpr const char* kInterface = "org.xfce.Xfconf";
constexpr const char* kDesktopProgram = "org.xfce.xfdesktop";

// xfdesktop's image styles.
constexpr int kStyleTiled = 2;
constexpr int kStyleSpanning = 6;

class TXfconf {
  public:
    bool Reachable() {
        if (!bus_.Connected()) {
            ReportDisplayProblem("Xfce's settings cannot be reached: " + bus_.Error());
            return false;
        }
        return true;
    }

    // Building the "(ssv)" tuple takes over a floating `value`, so a caller that passes a fresh
    // one frees nothing. A caller that needs the value afterwards must hold a reference of its
    // own, as Change() does.
    bool Set(const char* channel, const std::string& property, GVariant* value) {
        const bool set =
            bus_.Call(kService, kPath, kInterface, "SetProperty",
                      g_variant_new("(ssv)", channel, property.c_str(), value), nullptr)
                .has_value();
        if (!set) {
            ReportDisplayProblem(std::string("Xfce's settings do not take ") + channel + " " +
                                 property + ": " + bus_.Error());
        }
        return set;
    }

    // Every property name under `base`; none when there are none. Nothing when nobody answers:
    // a service that did not answer this will not answer the rest.
    std::optional<std::vector<std::string>> Names(const char* channel, const char* base) {
        std::vector<std::string> names;
        const std::optional<TVariantPtr> reply =
            bus_.Call(kService, kPath, kInterface, "GetAllProperties",
                      g_variant_new("(ss)", channel, base), G_VARIANT_TYPE("(a{sv})"));
        if (!reply) {
            // A call that was answered but failed gives the empty list, and ShowDesktop then falls
            // back on numbered monitors; only silence ends the whole delivery.
            if (bus_.Unanswered()) {
                ReportDisplayProblem("Xfce's settings do not answer: " + bus_.Error());
                return std::nullopt;
            }
            return names;
        }
        GVariantIter* entries = nullptr;
        g_variant_get(reply->get(), "(a{sv})", &entries);
        const gchar* name = nullptr;
        GVariant* value = nullptr;
        // The loop frees each value itself, and `name` points into the reply, so the name is
        // copied. Leaving the loop early would leak the value in hand.
        while (g_variant_iter_loop(entries, "{&sv}", &name, &value)) {
            names.emplace_back(name);
        }
        g_variant_iter_free(entries);
        return names;
    }

    enum class TChange { kFailed, kHeld, kSet };

    // Sets the property unless it already holds the value (which is consumed either way). The
    // service sends no change for a value a property already holds, so only a kSet is followed
    // by the desktop program's redrawing.
    TChange Change(const char* channel, const std::string& property, GVariant* value) {
        // Turns the floating value into one we own. Otherwise Set() would take it over, and the
        // unref below would drop a reference that is not ours.
        g_variant_ref_sink(value);
        const std::optional<TVariantPtr> current = Get(channel, property.c_str());
        TChange change = TChange::kHeld;
        // Equality includes the type: a stored uint32 2 differs from an int32 2 and is written
        // again. A property that cannot be read is written too.
        if (!current || !g_variant_equal(current->get(), value)) {
            change = Set(channel, property, value) ? TChange::kSet : TChange::kFailed;
        }
        g_variant_unref(value);
        return change;
    }

    // The property's value; nothing when it is not set or the service does not answer.
    std::optional<TVariantPtr> Get(const char* channel, const char* property) {
        const std::optional<TVariantPtr> reply =
            bus_.Call(kService, kPath, kInterface, "GetProperty",
                      g_variant_new("(ss)", channel, property), G_VARIANT_TYPE("(v)"));
        if (!reply) {
            return std::nullopt;
        }
        GVariant* value = nullptr;
        g_variant_get(reply->get(), "(v)", &value);
        return TVariantPtr(value);
    }

    // Takes either 32-bit integer type; a missing property, a failed call or a value of another
    // type, such as a string, gives the fallback.
    int Integer(const char* channel, const char* property, int fallback) {
        const std::optional<TVariantPtr> value = Get(channel, property);
        if (value && g_variant_is_of_type(value->get(), G_VARIANT_TYPE_INT32)) {
            return g_variant_get_int32(value->get());
        }
        if (value && g_variant_is_of_type(value->get(), G_VARIANT_TYPE_UINT32)) {
            return static_cast<int>(g_variant_get_uint32(value->get()));
        }
        return fallback;
    }

    bool Boolean(const char* channel, const char* property, bool fallback) {
        const std::optional<TVariantPtr> value = Get(channel, property);
        if (value && g_variant_is_of_type(value->get(), G_VARIANT_TYPE_BOOLEAN)) {
            return g_variant_get_boolean(value->get()) != FALSE;
        }
        return fallback;
    }

    // Whether Xfce's desktop program runs and draws the backgrounds set here.
    bool DesktopProgramRuns() {
        const std::optional<TVariantPtr> owned =
            bus_.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameHasOwner", g_variant_new("(s)", kDesktopProgram), G_VARIANT_TYPE("(b)"));
        // Stays FALSE when the bus gives no reply, and ShowDesktop then writes without waiting for
        // redraws.
        gboolean runs = FALSE;
        if (owned) {
            g_variant_get(owned->get(), "(b)", &runs);
        }
        return runs != FALSE;
    }

  private:
    TSessionBus bus_;
};

// A colour as xfconf keeps it: red, green, blue and opacity, each 0 to 1.
GVariant* RgbaOf(std::uint32_t pixel) {
    GVariantBuilder parts;
    g_variant_builder_init(&parts, G_VARIANT_TYPE("av"));
    // Goes from bits 16 to 23 down to bits 0 to 7: 0x008040 becomes 0.0, 128/255 (about 0.502) and
    // 64/255 (about 0.251), followed by the fixed opacity 1.0. Higher bits are ignored.
    for (const int shift : {16, 8, 0}) {
        const double part = static_cast<double>((pixel >> shift) & 0xFF) / 255.0;
        g_variant_builder_add(&parts, "v", g_variant_new_double(part));
    }
    g_variant_builder_add(&parts, "v", g_variant_new_double(1.0));
    return g_variant_builder_end(&parts);
}

}  // namespace

// "/backdrop/screen0/monitorDP-2/workspace3/rgba1" adds the folder "/backdrop/screen0/monitorDP-2"
// once, however many of its properties are listed, and raises HighestWorkspace to at least 3.
// Names lacking the monitor or workspace part are passed over, so an empty list gives no monitors
// and -1.
TXfceBackdrops FindXfceBackdrops(const std::vector<std::string>& properties) {
    TXfceBackdrops found;
    const std::string screen = "/backdrop/screen";
    for (const std::string& property : properties) {
        if (property.rfind(screen, 0) != 0) {
            continue;
        }
        const std::size_t monitorStart = property.find("/monitor", screen.size());
        if (monitorStart == std::string::npos) {
            continue;
        }
        const std::size_t monitorEnd = property.find("/workspace", monitorStart + 1);
        if (monitorEnd == std::string::npos) {
            continue;
        }
        const std::string monitor = property.substr(0, monitorEnd);
        if (std::find(found.Monitors.begin(), found.Monitors.end(), monitor) ==
            found.Monitors.end()) {
            found.Monitors.push_back(monitor);
        }
        const char* digits = property.c_str() + monitorEnd + std::string("/workspace").size();
        char* end = nullptr;
        const long workspace = std::strtol(digits, &end, 10);
        // The number needs a digit and a slash right after it: "workspace12/" gives 12, while
        // "workspace/" and "workspace2x/" give none. The limit keeps a stray huge number from
        // making ShowDesktop write countless folders; the monitor is kept even so.
        if (end != digits && *end == '/' && workspace >= 0 && workspace < 100) {
            found.HighestWorkspace = std::max(found.HighestWorkspace, static_cast<int>(workspace));
        }
    }
    return found;
}

void TXfceDelivery::ShowDesktop(const TDesktopScene& scene) {
    TXfconf xfconf;
    if (!xfconf.Reachable()) {
        return;
    }
    const std::optional<std::vector<std::string>> written =
        xfconf.Names("xfce4-desktop", "/backdrop");
    if (!written) {
        return;
    }
    TXfceBackdrops backdrops = FindXfceBackdrops(*written);
    if (backdrops.Monitors.empty()) {
        // The desktop has written nothing yet: monitors by number, as it reads them then.
        const std::size_t count = std::max<std::size_t>(1, scene.Monitors.size());
        for (std::size_t monitor = 0; monitor < count; ++monitor) {
            backdrops.Monitors.push_back("/backdrop/screen0/monitor" + std::to_string(monitor));
        }
    }
    const int workspaces =
        std::clamp(xfconf.Integer("xfwm4", "/general/workspace_count", 1), 1, 100);
    // Covers the workspaces in use and those written earlier: 4 in use with a highest of 1 gives
    // folders 0 to 3, and 2 in use with a highest of 5 gives 0 to 5. The clamp above leaves at
    // least 0 here, so workspace 0 is included even after an empty scan's -1.
    const int lastWorkspace = std::max(workspaces - 1, backdrops.HighestWorkspace);

    TScenePictures pictures(scene);
    // This one choice decides both the file and the image style written below. The two must agree,
    // or a tile would be spread over the screen.
    const bool tile = pictures.OneTileShowsAll();
    const std::optional<TPictureFile> picture = tile ? pictures.Tile() : pictures.WholeScreen();
    if (!picture) {
        return;
    }
    const std::uint32_t colour = RasterPixelOf(scene.Description.Background);
    // The desktop program shows one workspace's backgrounds on all of them unless told to show
    // each workspace's own.
    TXfceRedraws redraws(xfconf.DesktopProgramRuns());
    // Only changes to this workspace's folders are waited for. A number beyond the last folder
    // matches none, and everything is then written without waiting.
    const int shownWorkspace =
        xfconf.Boolean("xfce4-desktop", "/backdrop/single-workspace-mode", true)
            ? xfconf.Integer("xfce4-desktop", "/backdrop/single-workspace-number", 0)
            : redraws.CurrentWorkspace();
    bool named = false;
    for (const std::string& monitor : backdrops.Monitors) {
        for (int workspace = 0; workspace <= lastWorkspace; ++workspace) {
            const std::string folder = monitor + "/workspace" + std::to_string(workspace) + "/";
            const bool shown = workspace == shownWorkspace;
            // Forget() has to come before the change: emptying the queue afterwards could discard
            // the notice of the very drawing Wait() looks for, and the wait would run to its
            // bound.
            const auto change = [&](const char* property, GVariant* value) {
                if (shown) {
                    redraws.Forget();
                }
                const TXfconf::TChange done =
                    xfconf.Change("xfce4-desktop", folder + property, value);
                if (shown && done == TXfconf::TChange::kSet) {
                    redraws.Wait();
                }
                return done != TXfconf::TChange::kFailed;
            };
            // The colour first: until the picture arrives the desktop shows the colour.
            if (!change("color-style", g_variant_new_int32(0)) ||
                !change("rgba1", RgbaOf(colour)) ||
                !change("image-style", g_variant_new_int32(tile ? kStyleTiled : kStyleSpanning)) ||
                !change("last-image", g_variant_new_string(picture->Path.c_str()))) {
                return;
            }
            named = true;
        }
    }
    if (named) {
        pictures.HandedOver();
    }
}

void TXfceDelivery::SetScreenSaverTimeout(int seconds) {
    TXfconf xfconf;
    if (xfconf.Reachable()) {
        xfconf.Set("xfce4-screensaver", "/saver/idle-activation/delay",
                   g_variant_new_int32(DelayInUnits(seconds, 60)));
    }
}

void TXfceDelivery::SetCursorBlinkTime(int milliseconds) {
    TXfconf xfconf;
    // Blinking is switched on first, and the time is written only if that was accepted. The &&
    // also keeps the value from being created when the bus is out of reach and nothing would take
    // it over.
    if (xfconf.Reachable() &&
        xfconf.Set("xsettings", "/Net/CursorBlink", g_variant_new_boolean(TRUE))) {
        xfconf.Set("xsettings", "/Net/CursorBlinkTime",
                   g_variant_new_int32(BlinkCycleMilliseconds(milliseconds)));
    }
}
