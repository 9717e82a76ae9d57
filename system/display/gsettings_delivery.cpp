#include "system/display/gsettings_delivery.h"

#include <gio/gio.h>

#include <algorithm>

#include "system/display/desktop_composition.h"
#include "system/display/desktop_units.h"
#include "system/display/display_report.h"
#include "system/display/png_picture_file.h"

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

// One schema's settings, changed together and applied at once when the object goes.
class TSchemaChange {
  public:
    TSchemaChange(const std::string& desktop, const char* schemaId) : desktop_(desktop) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        schema_ = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
        if (!schema_) {
            ReportDisplayProblem(std::string("the ") + desktop + " settings " + schemaId +
                                 " are not installed; they are passed over");
            return;
        }
        settings_ = g_settings_new_full(schema_, nullptr, nullptr);
        g_settings_delay(settings_);
    }
    ~TSchemaChange() {
        if (settings_) {
            g_settings_apply(settings_);
            // Waits until the settings store has the values, before the program may end.
            g_settings_sync();
            g_object_unref(settings_);
        }
        if (schema_) {
            g_settings_schema_unref(schema_);
        }
    }
    TSchemaChange(const TSchemaChange&) = delete;
    TSchemaChange& operator=(const TSchemaChange&) = delete;

    bool Installed() const { return settings_ != nullptr; }

    // Keys an older release of the schema lacks are passed over; GSettings would abort on them.
    void Set(const char* key, GVariant* value) {
        g_variant_ref_sink(value);
        if (settings_ && g_settings_schema_has_key(schema_, key)) {
            GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema_, key);
            const bool fits =
                g_variant_is_of_type(value, g_settings_schema_key_get_value_type(schemaKey)) &&
                g_settings_schema_key_range_check(schemaKey, value);
            g_settings_schema_key_unref(schemaKey);
            if (fits) {
                g_settings_set_value(settings_, key, value);
            } else {
                ReportDisplayProblem("the " + desktop_ + " setting " + key +
                                     " does not take the value given");
            }
        }
        g_variant_unref(value);
    }

    // A number in whatever integer type the key holds: schemas differ on signedness.
    void SetNumber(const char* key, int number) {
        if (!settings_ || !g_settings_schema_has_key(schema_, key)) {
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
    GSettings* settings_ = nullptr;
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
    background.Set(desktop_.PictureKey, g_variant_new_string(name.c_str()));
    background.Set("picture-uri-dark", g_variant_new_string(name.c_str()));
    // Tiled from the origin, or the whole layout laid over all monitors unscaled.
    background.Set("picture-options", g_variant_new_string(tile ? "wallpaper" : "spanned"));
    background.Set(
        "primary-color",
        g_variant_new_string(HexColor(RasterPixelOf(scene.Description.Background)).c_str()));
    background.Set("color-shading-type", g_variant_new_string("solid"));
    background.Set("draw-background", g_variant_new_boolean(TRUE));
    pictures.HandedOver();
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
