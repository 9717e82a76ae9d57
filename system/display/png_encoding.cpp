#include "system/display/png_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMaxChunkData = 1 << 20;
constexpr std::size_t kDeflateInput = 1 << 16;

void PutBigEndian(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

void PutChunk(std::string& out, const char (&type)[5], const char* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(size + 4))));
}

// The raster's colours when there are 256 or fewer, and each pixel's index into them.
struct TIndexed {
    std::vector<std::uint32_t> Colours;
    std::vector<std::uint8_t> Indices;
};

std::optional<TIndexed> IndexColours(const TRaster& picture) {
    // Open addressing over 512 slots: at most 256 are ever taken.
    constexpr std::size_t kSlots = 512;
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::int16_t, kSlots> slots;
    slots.fill(-1);
    TIndexed indexed;
    indexed.Indices.resize(picture.Pixels.size());
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        const std::uint32_t pixel = picture.Pixels[i] & 0x00FFFFFF;
        if (!haveLast || pixel != last) {
            std::size_t slot = (pixel * 2654435761u) >> 23;
            while (slots[slot] >= 0 && keys[slot] != pixel) {
                slot = (slot + 1) % kSlots;
            }
            if (slots[slot] < 0) {
                if (indexed.Colours.size() == 256) {
                    return std::nullopt;
                }
                keys[slot] = pixel;
                slots[slot] = static_cast<std::int16_t>(indexed.Colours.size());
                indexed.Colours.push_back(pixel);
            }
            last = pixel;
            lastIndex = static_cast<std::uint8_t>(slots[slot]);
            haveLast = true;
        }
        indexed.Indices[i] = lastIndex;
    }
    return indexed;
}

int BitDepthFor(std::size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// Image data rows through zlib into the IDAT chunks, in input blocks of about 64 KiB.
class TImageData {
  public:
    explicit TImageData(int level) {
        good_ = deflateInit2(&stream_, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        input_.reserve(kDeflateInput);
    }
    ~TImageData() { deflateEnd(&stream_); }
    TImageData(const TImageData&) = delete;
    TImageData& operator=(const TImageData&) = delete;

    // Room for one row at the end of the pending input.
    std::uint8_t* NewRow(std::size_t size) {
        if (input_.size() + size > kDeflateInput && !input_.empty()) {
            Deflate(Z_NO_FLUSH);
        }
        const std::size_t start = input_.size();
        input_.resize(start + size);
        return input_.data() + start;
    }

    // The compressed stream; empty when zlib failed.
    std::string Finish() {
        Deflate(Z_FINISH);
        return good_ ? std::move(output_) : std::string();
    }

  private:
    void Deflate(int flush) {
        if (!good_) {
            return;
        }
        stream_.next_in = input_.data();
        stream_.avail_in = static_cast<uInt>(input_.size());
        int result = Z_OK;
        do {
            const std::size_t room = deflateBound(&stream_, stream_.avail_in) + 64;
            const std::size_t used = output_.size();
            output_.resize(used + room);
            stream_.next_out = reinterpret_cast<Bytef*>(output_.data() + used);
            stream_.avail_out = static_cast<uInt>(room);
            result = deflate(&stream_, flush);
            output_.resize(used + room - stream_.avail_out);
        } while (result == Z_OK && (stream_.avail_in > 0 || flush == Z_FINISH));
        good_ = flush == Z_FINISH ? result == Z_STREAM_END : result != Z_STREAM_ERROR;
        input_.clear();
    }

    z_stream stream_{};
    std::vector<std::uint8_t> input_;
    std::string output_;
    bool good_ = false;
};

void PackIndexedRow(const std::uint8_t* indices, int width, int depth, std::uint8_t* out) {
    if (depth == 8) {
        std::copy_n(indices, width, out);
        return;
    }
    const int perByte = 8 / depth;
    for (int x = 0; x < width; x += perByte) {
        std::uint8_t packed = 0;
        for (int k = 0; k < perByte; ++k) {
            const std::uint8_t index = x + k < width ? indices[x + k] : 0;
            packed = static_cast<std::uint8_t>(packed | index << (8 - depth * (k + 1)));
        }
        out[x / perByte] = packed;
    }
}

void PutTrueColourRow(const std::uint32_t* pixels, int width, TPngFilter filter,
                      const std::uint32_t* above, std::uint8_t* out) {
    std::uint32_t left = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = pixels[x];
        std::uint32_t base = 0;
        if (filter == TPngFilter::kSub) {
            base = left;
        } else if (filter == TPngFilter::kUp && above != nullptr) {
            base = above[x];
        }
        out[0] = static_cast<std::uint8_t>((pixel >> 16) - (base >> 16));
        out[1] = static_cast<std::uint8_t>((pixel >> 8) - (base >> 8));
        out[2] = static_cast<std::uint8_t>(pixel - base);
        out += 3;
        left = pixel;
    }
}

}  // namespace

std::string EncodePng(const TRaster& picture, const TPngOptions& options) {
    constexpr auto kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > kLimit / 4 ||
        picture.Pixels.size() !=
            static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
        return {};
    }
    std::optional<TIndexed> indexed;
    if (options.Palette) {
        indexed = IndexColours(picture);
    }
    const int depth = indexed ? BitDepthFor(indexed->Colours.size()) : 8;
    const auto width = static_cast<std::size_t>(picture.Width);
    const std::size_t rowBytes =
        indexed ? (width * static_cast<std::size_t>(depth) + 7) / 8 : width * 3;
    const TPngFilter filter = indexed ? TPngFilter::kNone : options.Filter;

    TImageData data(options.Level);
    for (int y = 0; y < picture.Height; ++y) {
        std::uint8_t* row = data.NewRow(rowBytes + 1);
        row[0] = static_cast<std::uint8_t>(filter);
        const std::size_t offset = static_cast<std::size_t>(y) * width;
        if (indexed) {
            PackIndexedRow(indexed->Indices.data() + offset, picture.Width, depth, row + 1);
        } else {
            const std::uint32_t* above = y > 0 ? picture.Pixels.data() + offset - width : nullptr;
            PutTrueColourRow(picture.Pixels.data() + offset, picture.Width, filter, above, row + 1);
        }
    }
    const std::string compressed = data.Finish();
    if (compressed.empty()) {
        return {};
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.Width));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.Height));
    header.push_back(static_cast<char>(depth));
    header.push_back(static_cast<char>(indexed ? 3 : 2));  // colour type: indexed or RGB
    header.append(3, '\0');  // deflate, adaptive filtering, no interlace
    PutChunk(png, "IHDR", header.data(), header.size());
    if (indexed) {
        std::string palette;
        for (const std::uint32_t colour : indexed->Colours) {
            palette.push_back(static_cast<char>(colour >> 16));
            palette.push_back(static_cast<char>(colour >> 8));
            palette.push_back(static_cast<char>(colour));
        }
        PutChunk(png, "PLTE", palette.data(), palette.size());
    }
    for (std::size_t at = 0; at < compressed.size(); at += kMaxChunkData) {
        PutChunk(png, "IDAT", compressed.data() + at,
                 std::min(kMaxChunkData, compressed.size() - at));
    }
    PutChunk(png, "IEND", "", 0);
    return png;
}
