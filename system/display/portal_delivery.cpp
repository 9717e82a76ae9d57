// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/portal_delivery.h"

#include "system/display/display_report.h"
#include "system/display/scene_pictures.h"
#include "system/display/session_bus.h"

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kWallpaper = "org.freedesktop.portal.Wallpaper";

}  // namespace

void TPortalDelivery::ShowDesktop(const TDesktopScene& scene) {
    TSessionBus bus;
    if (!bus.Connected()) {
        ReportDisplayProblem("the desktop portal cannot be reached: " + bus.Error());
        return;
    }
    // A portal without the wallpaper interface answers the version question with an error.
    if (!bus.Call(kService, kPath, "org.freedesktop.DBus.Properties", "Get",
                  g_variant_new("(ss)", kWallpaper, "version"), G_VARIANT_TYPE("(v)"))) {
        ReportDisplayProblem("the desktop portal offers no wallpaper: " + bus.Error());
        return;
    }
    // The portal scales what it is given to the screen: the whole layout at the screen's size
    // is then shown as it is.
    TScenePictures pictures(scene);
    const std::optional<TPictureFile> picture = pictures.WholeScreen();
    if (!picture) {
        return;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "show-preview", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&options, "{sv}", "set-on", g_variant_new_string("background"));
    // The answer is a request the portal completes on its own; the program does not wait for it.
    if (!bus.Call(kService, kPath, kWallpaper, "SetWallpaperURI",
                  g_variant_new("(ssa{sv})", "", picture->Uri.c_str(), &options),
                  G_VARIANT_TYPE("(o)"))) {
        ReportDisplayProblem("the desktop portal does not take the wallpaper: " + bus.Error());
        return;
    }
    pictures.HandedOver();
}
