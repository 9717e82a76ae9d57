#include "system/display/picture_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

std::optional<TRaster> DecodePicture(const std::string& path) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (pixbuf == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    // Pictures stored bottom-up or rotated come out in screen orientation.
    GdkPixbuf* oriented = gdk_pixbuf_apply_embedded_orientation(pixbuf);
    g_object_unref(pixbuf);
    if (oriented == nullptr) {
        return std::nullopt;
    }
    const int width = gdk_pixbuf_get_width(oriented);
    const int height = gdk_pixbuf_get_height(oriented);
    const int channels = gdk_pixbuf_get_n_channels(oriented);
    const bool alpha = gdk_pixbuf_get_has_alpha(oriented) != 0;
    const int stride = gdk_pixbuf_get_rowstride(oriented);
    std::optional<TRaster> picture;
    if (gdk_pixbuf_get_colorspace(oriented) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(oriented) == 8 && channels >= 3 && width > 0 && height > 0) {
        picture.emplace(width, height);
        const guint8* pixels = gdk_pixbuf_read_pixels(oriented);
        for (int y = 0; y < height; ++y) {
            const guint8* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            std::uint32_t* target = picture->Pixels.data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x, source += channels) {
                const std::uint32_t opacity = alpha ? source[3] : 0xFF;
                target[x] = opacity << 24 | std::uint32_t{source[0]} << 16 |
                            std::uint32_t{source[1]} << 8 | source[2];
            }
        }
    }
    g_object_unref(oriented);
    return picture;
}
