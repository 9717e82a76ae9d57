// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/gsettings_delivery.h"

#include <gio/gio.h>

#include <algorithm>

#include "system/display/color_text.h"
#include "system/display/desktop_composition.h"
#include "system/display/desktop_units.h"
#include "system/display/display_report.h"
#include "system/display/gsettings_writer.h"
#include "system/display/scene_pictures.h"

const TGSettingsDesktop kGnomeDesktop = {"gnome", "GNOME", "org.gnome.desktop.background",
                                         "picture-uri", true, "org.gnome.desktop.session", 1,
                                         "org.gnome.desktop.interface",
                                         // mutter scales a small tile up and smooths it
                                         false};
const TGSettingsDesktop kCinnamonDesktop = {
    "cinnamon", "Cinnamon", "org.cinnamon.desktop.background", "picture-uri", true,
    "org.cinnamon.desktop.session", 1, "org.cinnamon.desktop.interface",
    // its window manager draws as mutter does
    false};
const TGSettingsDesktop kMateDesktop = {"mate",
                                        "MATE",
                                        "org.mate.background",
                                        "picture-filename",
                                        false,
                                        "org.mate.session",
                                        60,
                                        "org.mate.interface",
                                        true};

namespace {

// One schema's settings, changed together and given to the settings store at once when the
// object goes, within the round of deliveries' bound.
class TSchemaChange {
  public:
    TSchemaChange(const std::string& desktop, const char* schemaId) : desktop_(desktop) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        schema_ = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
        if (!schema_) {
            ReportDisplayProblem(std::string("the ") + desktop + " settings " + schemaId +
                                 " are not installed; they are passed over");
        }
    }
    ~TSchemaChange() {
        Apply();
        if (schema_) {
            g_settings_schema_unref(schema_);
        }
    }
    TSchemaChange(const TSchemaChange&) = delete;
    TSchemaChange& operator=(const TSchemaChange&) = delete;

    bool Installed() const { return schema_ != nullptr; }

    // Gives the values set so far to the store now; true once the store has them.
    bool Apply() {
        if (!schema_ || values_.empty()) {
            return schema_ != nullptr;
        }
        std::vector<std::pair<std::string, GVariant*>> values = std::move(values_);
        values_.clear();
        return WriteSettingsWithin(desktop_, schema_, std::move(values));
    }

    // Keys an older release of the schema lacks are passed over; GSettings would abort on them.
    void Set(const char* key, GVariant* value) {
        g_variant_ref_sink(value);
        if (schema_ && g_settings_schema_has_key(schema_, key)) {
            GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, key);
            const bool fits =
                g_variant_is_of_type(value, g_settings_schema_key_get_value_type(schemaKey)) &&
                g_settings_schema_key_range_check(schemaKey, value);
            g_settings_schema_key_unref(schemaKey);
            if (fits) {
                values_.emplace_back(key, g_variant_ref(value));
            } else {
                ReportDisplayProblem("the " + desktop_ + " setting " + key +
                                     " does not take the value given");
            }
        }
        g_variant_unref(value);
    }

    // A number in whatever integer type the key holds: schemas differ on signedness.
    void SetNumber(const char* key, int number) {
        if (!schema_ || !g_settings_schema_has_key(schema_, key)) {
            return;
        }
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, key);
        const bool isUnsigned = g_variant_type_equal(
            g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_UINT32);
        g_settings_schema_key_unref(schemaKey);
        Set(key, isUnsigned ? g_variant_new_uint32(static_cast<guint32>(std::max(0, number)))
                            : g_variant_new_int32(number));
    }

  private:
    std::string desktop_;
    GSettingsSchema* schema_ = nullptr;
    std::vector<std::pair<std::string, GVariant*>> values_;
};

}  // namespace

void TGSettingsDelivery::ShowDesktop(const TDesktopScene& scene) {
    TSchemaChange background(desktop_.Title, desktop_.BackgroundSchema);
    if (!background.Installed()) {
        return;
    }
    TScenePictures pictures(scene);
    const bool tile = desktop_.TilesExactly && pictures.OneTileShowsAll();
    const std::optional<TPictureFile> picture = tile ? pictures.Tile() : pictures.WholeScreen();
    if (!picture) {
        return;
    }
    const std::string& name = desktop_.PictureIsUri ? picture->Uri : picture->Path;
    // A setting's text holds UTF-8 only (a URI escapes any other byte): a path that is not UTF-8
    // cannot be named there, and the desktop keeps the picture it shows.
    if (!g_utf8_validate(name.c_str(), static_cast<gssize>(name.size()), nullptr)) {
        gchar* shown = g_filename_display_name(picture->Path.c_str());
        ReportDisplayProblem(std::string("the ") + desktop_.Title + " setting " +
                             desktop_.PictureKey + " cannot name the desktop picture " + shown +
                             ": its path is not UTF-8; the desktop keeps its picture");
        g_free(shown);
        return;
    }
    background.Set(desktop_.PictureKey, g_variant_new_string(name.c_str()));
    background.Set("picture-uri-dark", g_variant_new_string(name.c_str()));
    // Tiled from the origin, or the whole layout laid over all monitors unscaled.
    background.Set("picture-options", g_variant_new_string(tile ? "wallpaper" : "spanned"));
    background.Set(
        "primary-color",
        g_variant_new_string(HexColor(RasterPixelOf(scene.Description.Background)).c_str()));
    background.Set("color-shading-type", g_variant_new_string("solid"));
    background.Set("draw-background", g_variant_new_boolean(TRUE));
    // The desktop names the new picture before the old ones go, so that a crash in between
    // never leaves it naming a file that is gone; one that may not have taken the name keeps
    // them all.
    if (background.Apply()) {
        pictures.HandedOver();
    }
}

void TGSettingsDelivery::SetScreenSaverTimeout(int seconds) {
    TSchemaChange session(desktop_.Title, desktop_.SessionSchema);
    session.SetNumber("idle-delay", DelayInUnits(seconds, desktop_.IdleSecondsPerUnit));
}

void TGSettingsDelivery::SetCursorBlinkTime(int milliseconds) {
    TSchemaChange interface(desktop_.Title, desktop_.InterfaceSchema);
    interface.Set("cursor-blink", g_variant_new_boolean(TRUE));
    interface.SetNumber("cursor-blink-time", BlinkCycleMilliseconds(milliseconds));
}
