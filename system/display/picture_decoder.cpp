// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/picture_decoder.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/files/file_descriptor.h"

// The file goes to the image loader in chunks. The loader tells its size as soon as it has read
// the header, before it makes room for a single pixel; a picture over the budget is then either
// asked for at a smaller size, where its format decodes that way (JPEG scales while it decodes,
// SVG is drawn at any size), or given the size 0 x 0, by which the loaders stop at once.

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A file larger than its largest allowed picture stored uncompressed, plus room for headers and
// metadata, holds more than a picture within the budget needs.
constexpr std::int64_t kBytesPerPixel = 4;
constexpr std::int64_t kFileSlack = 1 << 20;

struct LoadState {
    std::int64_t maxPixels = 0;
    std::int64_t wholePixels = 0;
    PictureFit fit = PictureFit::kWhole;
    int width = 0;
    int height = 0;
};

bool IsScalable(GdkPixbufLoader* loader) {
    GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
    return format != nullptr && gdk_pixbuf_format_is_scalable(format);
}

bool IsJpeg(GdkPixbufLoader* loader) {
    GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
    if (format == nullptr) {
        return false;
    }
    gchar* name = gdk_pixbuf_format_get_name(format);
    const bool jpeg = name != nullptr && std::strcmp(name, "jpeg") == 0;
    g_free(name);
    return jpeg;
}

void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* state = static_cast<LoadState*>(data);
    state->width = width;
    state->height = height;
    const std::int64_t pixels = std::int64_t{width} * height;
    if (width <= 0 || height <= 0 || pixels <= state->maxPixels) {
        return;
    }
    // A drawing has no size of its own to keep; a photograph is kept whole while it can be.
    const bool drawing = IsScalable(loader);
    if (!drawing && pixels <= state->wholePixels) {
        return;
    }
    if (!drawing && !IsJpeg(loader)) {
        state->fit = PictureFit::kTooLarge;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    const double scale =
        std::sqrt(static_cast<double>(state->maxPixels) / static_cast<double>(pixels));
    const int scaledWidth = std::max(1, static_cast<int>(width * scale));
    const int scaledHeight = std::max(1, static_cast<int>(height * scale));
    state->fit = PictureFit::kScaledDown;
    gdk_pixbuf_loader_set_size(loader, scaledWidth, scaledHeight);
}

// Feeds the whole file to the loader; false when it is not a picture it can read, or when the
// picture was refused on its size.
bool Feed(GdkPixbufLoader* loader, int fd, const LoadState& state) {
    guchar buffer[kChunk];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        GError* error = nullptr;
        const bool taken =
            gdk_pixbuf_loader_write(loader, buffer, static_cast<gsize>(count), &error) != 0;
        g_clear_error(&error);
        if (!taken || state.fit == PictureFit::kTooLarge) {
            return false;
        }
    }
}

std::optional<TRaster> RasterOf(GdkPixbuf* pixbuf) {
    // Pictures stored bottom-up or rotated come out in screen orientation.
    GdkPixbuf* oriented = gdk_pixbuf_apply_embedded_orientation(pixbuf);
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

}  // namespace

TDecodedPicture DecodePictureWithin(const std::string& path, std::int64_t maxPixels,
                                    std::int64_t wholePixels) {
    TDecodedPicture decoded;
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return decoded;
    }
    if (status.st_size > std::max(maxPixels, wholePixels) * kBytesPerPixel + kFileSlack) {
        decoded.Fit = PictureFit::kTooLarge;
        return decoded;
    }
    LoadState state;
    state.maxPixels = maxPixels;
    state.wholePixels = wholePixels;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &state);
    const bool fed = Feed(loader, file.Get(), state);
    GError* error = nullptr;
    // Closing finishes formats that decode only once they have the whole file (SVG).
    const bool closed = gdk_pixbuf_loader_close(loader, &error) != 0;
    g_clear_error(&error);
    decoded.FileWidth = state.width;
    decoded.FileHeight = state.height;
    if (state.fit == PictureFit::kTooLarge) {
        decoded.Fit = PictureFit::kTooLarge;
    } else if (fed && closed) {
        if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
            decoded.Raster = RasterOf(pixbuf);
        }
        if (decoded.Raster) {
            decoded.Fit = state.fit;
        }
    }
    g_object_unref(loader);
    return decoded;
}
