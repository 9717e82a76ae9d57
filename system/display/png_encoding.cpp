// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/png_encoding.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Encodes a raster as a PNG in memory, spreading the work over several threads. EncodePng first
// tries IndexColours for a palette of at most 256 colours and otherwise writes 8-bit RGB.
// DeflateRows then has each strip of rows filled and compressed by its own TDeflatedStrip, and
// joins the results in row order into one zlib stream, which is cut into IDAT chunks. Threads
// share the raster for reading and write only to their own strip's rows or slots, so no locks are
// needed. Opacity is dropped, and failure gives an empty string.
constexpr std::size_t kMaxChunkData = 1 << 20;
// Rows are gathered up to this size before zlib is called, instead of one call for each row.
constexpr std::size_t kDeflateInput = 1 << 16;

// PNG chunk numbers and the zlib checksum are stored most significant byte first: 13 becomes 00 00
// 00 0D.
void PutBigEndian(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The length counts the data alone, while the CRC covers the four type letters as well; `start` is
// therefore taken after the length is written.
void PutChunk(std::string& out, const char (&type)[5], const char* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(size + 4))));
}

// Rows [0, height) in `count` strips, each run by `work(k, first, end)` side by side on the
// machine's cores, this thread taking the first.
class TStrips {
  public:
    TStrips(int height, std::size_t rowBytes, std::size_t stripBytes) : height_(height) {
        // At least one row goes in a strip, however wide. With 3001-byte rows and strips of
        // 1000000 bytes that is 333 rows, so a height of 1080 asks for 4 strips.
        const std::size_t rowsPerStrip =
            std::max<std::size_t>(1, stripBytes / std::max<std::size_t>(rowBytes, 1));
        const std::size_t wanted =
            (static_cast<std::size_t>(height) + rowsPerStrip - 1) / rowsPerStrip;
        // hardware_concurrency may give 0 when the number is unknown.
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        count_ = std::clamp<std::size_t>(std::min(wanted, cores), 1, 16);
    }
    std::size_t Count() const { return count_; }
    int First(std::size_t k) const {
        // The bounds are proportional: 10 rows in 4 strips begin at 0, 2, 5 and 7, and First(4) is
        // 10. The product is taken in size_t so that it does not overflow an int.
        return static_cast<int>(static_cast<std::size_t>(height_) * k / count_);
    }

    void Run(const std::function<void(std::size_t k, int first, int end)>& work) const {
        // A strip ends where the next begins, so the strips cover every row once and never
        // overlap.
        const auto strip = [&](std::size_t k) { work(k, First(k), First(k + 1)); };
        std::vector<std::thread> helpers;
        for (std::size_t k = 1; k < count_; ++k) {
            try {
                helpers.emplace_back(strip, k);
            } catch (const std::system_error&) {
                strip(k);  // no thread to be had: this one does it
            }
        }
        strip(0);
        for (std::thread& helper : helpers) {
            // Run returns only after the helpers have ended, so callers may capture locals by
            // reference and read the results straight afterwards.
            helper.join();
        }
    }

  private:
    int height_;
    std::size_t count_ = 1;
};

// The raster's colours when there are 256 or fewer, and each pixel's index into them.
struct TIndexed {
    std::vector<std::uint32_t> Colours;
    // One byte for each pixel, whatever bit depth the file gets later.
    std::vector<std::uint8_t> Indices;
};

// The colours of pixels [begin, end), their indices written to `indices`; none past 256.
std::optional<std::vector<std::uint32_t>> IndexColoursOf(const std::uint32_t* begin,
                                                         const std::uint32_t* end,
                                                         std::uint8_t* indices) {
    // Open addressing over 512 slots: at most 256 are ever taken.
    constexpr std::size_t kSlots = 512;
    // A key counts only where its slot is not -1; otherwise black, which is 0, would look present
    // in an empty table.
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::int16_t, kSlots> slots;
    slots.fill(-1);
    std::vector<std::uint32_t> colours;
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (const std::uint32_t* at = begin; at != end; ++at, ++indices) {
        // The opacity byte is cleared, so pixels that differ only in it share one palette entry.
        const std::uint32_t pixel = *at & 0x00FFFFFF;
        // A run of one colour skips the lookup. The flag is needed because `last` starts as 0,
        // which is itself a colour.
        if (!haveLast || pixel != last) {
            // The product wraps at 32 bits and its top 9 bits pick one of the 512 slots; pixel 1
            // lands in slot 316. The probing below ends because half the slots stay free.
            std::size_t slot = (pixel * 2654435761u) >> 23;
            while (slots[slot] >= 0 && keys[slot] != pixel) {
                slot = (slot + 1) % kSlots;
            }
            if (slots[slot] < 0) {
                // This would be the 257th colour. Indices already written are then meaningless,
                // and the caller discards them.
                if (colours.size() == 256) {
                    return std::nullopt;
                }
                keys[slot] = pixel;
                slots[slot] = static_cast<std::int16_t>(colours.size());
                colours.push_back(pixel);
            }
            last = pixel;
            lastIndex = static_cast<std::uint8_t>(slots[slot]);
            haveLast = true;
        }
        *indices = lastIndex;
    }
    return colours;
}

// Each strip's colours found side by side, then joined into one palette and the strips' indices
// changed to it.
std::optional<TIndexed> IndexColours(const TRaster& picture, const TStrips& strips) {
    TIndexed indexed;
    // Sized before the threads start, so each can write its own range without the buffer moving.
    indexed.Indices.resize(picture.Pixels.size());
    const auto width = static_cast<std::size_t>(picture.Width);
    std::vector<std::optional<std::vector<std::uint32_t>>> found(strips.Count());
    strips.Run([&](std::size_t k, int first, int end) {
        const std::size_t from = static_cast<std::size_t>(first) * width;
        const std::size_t to = static_cast<std::size_t>(end) * width;
        found[k] = IndexColoursOf(picture.Pixels.data() + from, picture.Pixels.data() + to,
                                  indexed.Indices.data() + from);
    });
    // joined[k][i] is the palette index of the colour that strip k numbered i.
    std::vector<std::array<std::uint8_t, 256>> joined(strips.Count());
    for (std::size_t k = 0; k < strips.Count(); ++k) {
        if (!found[k]) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < found[k]->size(); ++i) {
            const std::uint32_t colour = (*found[k])[i];
            const auto held = std::find(indexed.Colours.begin(), indexed.Colours.end(), colour);
            // Strips may each hold 256 colours or fewer and still exceed that together.
            if (held == indexed.Colours.end() && indexed.Colours.size() == 256) {
                return std::nullopt;
            }
            // For a new colour, `held` is the end, so the difference is the index it is about to
            // get. It must be taken before push_back, which may move the vector and invalidate
            // `held`.
            joined[k][i] = static_cast<std::uint8_t>(held - indexed.Colours.begin());
            if (held == indexed.Colours.end()) {
                indexed.Colours.push_back(colour);
            }
        }
    }
    // A lone strip's colours enter the palette in their own order, so its indices are already
    // right. Otherwise the same strips are run again, so that each pixel is changed by the table
    // of the strip that numbered it.
    if (strips.Count() > 1) {
        strips.Run([&](std::size_t k, int first, int end) {
            const std::array<std::uint8_t, 256>& change = joined[k];
            for (std::size_t i = static_cast<std::size_t>(first) * width;
                 i < static_cast<std::size_t>(end) * width; ++i) {
                indexed.Indices[i] = change[indexed.Indices[i]];
            }
        });
    }
    return indexed;
}

// The smallest depth that PNG allows for the palette: 5 colours need 4 bits, 17 need 8.
int BitDepthFor(std::size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// One strip of the image data's rows deflated on its own, raw, with the Adler-32 of what went in:
// strips end on a byte boundary with no final block but the last, so that they join into one
// stream (RFC 1951) that any inflater reads as if it had been deflated whole.
class TDeflatedStrip {
  public:
    explicit TDeflatedStrip(int level) {
        // Negative window bits ask zlib for raw deflate data, without the header and checksum that
        // DeflateRows writes once for the whole. If this fails, good_ stays false and Finish
        // reports it.
        good_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        input_.reserve(kDeflateInput);
    }
    ~TDeflatedStrip() { deflateEnd(&stream_); }
    // zlib's internal state points back to its z_stream, so the object must stay where it was
    // made.
    TDeflatedStrip(const TDeflatedStrip&) = delete;
    TDeflatedStrip& operator=(const TDeflatedStrip&) = delete;

    // Room for one row at the end of the pending input.
    std::uint8_t* NewRow(std::size_t size) {
        // Pending rows are compressed before one more would pass the limit. A row larger than the
        // limit goes in alone, and the buffer grows for it. The pointer returned holds only until
        // the next NewRow or Finish.
        if (input_.size() + size > kDeflateInput && !input_.empty()) {
            Deflate(Z_NO_FLUSH);
        }
        const std::size_t start = input_.size();
        input_.resize(start + size);
        return input_.data() + start;
    }

    // The strip's deflated bytes, the stream's end when it is the last; false when zlib failed.
    bool Finish(bool last) {
        // A sync flush pads to a byte boundary and leaves the stream open for the next strip;
        // Z_FINISH writes the final block.
        Deflate(last ? Z_FINISH : Z_SYNC_FLUSH);
        return good_;
    }
    const std::string& Output() const { return output_; }
    uLong Adler() const { return adler_; }
    std::uint64_t InputLength() const { return length_; }

  private:
    // Compresses all pending input and appends the result to output_. After one failure it does
    // nothing, so Finish still reports an error from an earlier row.
    void Deflate(int flush) {
        if (!good_) {
            return;
        }
        // The checksum and length are of the uncompressed bytes, which is what joining the strips'
        // checksums requires.
        adler_ = adler32_z(adler_, input_.data(), input_.size());
        length_ += input_.size();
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
            // The output was grown by the whole room; this cuts it back to what zlib wrote.
            output_.resize(used + room - stream_.avail_out);
            // A flush is done once zlib leaves room unused.
        } while (result == Z_OK && (flush == Z_FINISH || stream_.avail_out == 0));
        // When a flush exactly fills the room, the loop calls once more and zlib may answer
        // Z_BUF_ERROR because nothing is left to do, which is no failure. A finish must reach the
        // stream's end.
        good_ =
            flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
        input_.clear();
    }

    z_stream stream_{};
    std::vector<std::uint8_t> input_;
    std::string output_;
    // The Adler-32 of no bytes, which is 1, not 0.
    uLong adler_ = adler32(0, nullptr, 0);
    std::uint64_t length_ = 0;
    bool good_ = false;
};

// The zlib stream of the image data: rows [0, height) made by `putRow`, each strip deflated on
// its own. Empty on failure.
std::string DeflateRows(const TStrips& rows, std::size_t rowBytes, int level,
                        const std::function<void(int y, std::uint8_t* row)>& putRow) {
    const std::size_t count = rows.Count();
    std::vector<std::unique_ptr<TDeflatedStrip>> strips;
    for (std::size_t k = 0; k < count; ++k) {
        strips.push_back(std::make_unique<TDeflatedStrip>(level));
    }
    // Chars rather than bools: vector<bool> packs its flags into shared words, which threads must
    // not write at the same time.
    std::vector<char> done(count, 0);
    rows.Run([&](std::size_t k, int first, int end) {
        for (int y = first; y < end; ++y) {
            putRow(y, strips[k]->NewRow(rowBytes));
        }
        done[k] = strips[k]->Finish(k + 1 == count) ? 1 : 0;
    });
    if (std::find(done.begin(), done.end(), 0) != done.end()) {
        return {};
    }
    // Read as one big-endian number, the two bytes are 30721 = 31 * 991, and zlib requires a
    // multiple of 31.
    std::string stream("\x78\x01", 2);  // deflate, 32 KiB window, fastest: the header's check holds
    uLong adler = strips[0]->Adler();
    for (std::size_t k = 0; k < count; ++k) {
        stream += strips[k]->Output();
        if (k > 0) {
            // Joining needs the length of the later part, and the parts must be taken in row
            // order, whichever thread ended first.
            adler = adler32_combine(adler, strips[k]->Adler(),
                                    static_cast<z_off_t>(strips[k]->InputLength()));
        }
    }
    PutBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

// The leftmost pixel takes the highest bits: at depth 2, indices 1, 2, 3, 0 pack to 01 10 11 00,
// or 0x6C. A last byte that the row does not fill is padded with zeros.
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

// Stores each channel as its difference from the pixel to the left or above. Outside the picture
// the neighbour counts as 0, as PNG defines. Neighbours are read from the raster, not from
// filtered output, so a strip's first row can use the row above without waiting for another
// thread.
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
        // The differences wrap modulo 256: 0x10 after 0x20 is stored as 0xF0. The cast keeps only
        // the low byte, so higher channels and opacity do not leak in.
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
    // The width limit keeps four bytes a pixel within 32 signed bits, and the size check ensures
    // that every row read below lies inside Pixels.
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > kLimit / 4 ||
        picture.Pixels.size() !=
            static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height)) {
        return {};
    }
    const auto width = static_cast<std::size_t>(picture.Width);
    std::optional<TIndexed> indexed;
    if (options.Palette) {
        // With more than 256 colours this stays empty and the picture is written as RGB.
        indexed = IndexColours(picture, TStrips(picture.Height, width, options.StripBytes));
    }
    const int depth = indexed ? BitDepthFor(indexed->Colours.size()) : 8;
    // Rows are padded to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes =
        indexed ? (width * static_cast<std::size_t>(depth) + 7) / 8 : width * 3;
    // PackIndexedRow writes plain indices, so the filter byte must tell the reader that there is
    // nothing to undo.
    const TPngFilter filter = indexed ? TPngFilter::kNone : options.Filter;

    // The extra byte in each row holds its filter type. These strips need not match those used for
    // indexing, which has ended by now.
    const std::string compressed = DeflateRows(
        TStrips(picture.Height, rowBytes + 1, options.StripBytes), rowBytes + 1, options.Level,
        [&](int y, std::uint8_t* row) {
            // The enumerator's number goes into the file as it is, so TPngFilter's values must be
            // PNG's own filter types.
            row[0] = static_cast<std::uint8_t>(filter);
            const std::size_t offset = static_cast<std::size_t>(y) * width;
            if (indexed) {
                PackIndexedRow(indexed->Indices.data() + offset, picture.Width, depth, row + 1);
            } else {
                const std::uint32_t* above =
                    y > 0 ? picture.Pixels.data() + offset - width : nullptr;
                PutTrueColourRow(picture.Pixels.data() + offset, picture.Width, filter, above,
                                 row + 1);
            }
        });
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
    // PNG fixes the order: IHDR first, PLTE before the image data, IEND last.
    PutChunk(png, "IHDR", header.data(), header.size());
    if (indexed) {
        std::string palette;
        // Entries go out in palette order, because the packed indices count from the first one.
        for (const std::uint32_t colour : indexed->Colours) {
            palette.push_back(static_cast<char>(colour >> 16));
            palette.push_back(static_cast<char>(colour >> 8));
            palette.push_back(static_cast<char>(colour));
        }
        PutChunk(png, "PLTE", palette.data(), palette.size());
    }
    // Readers join the IDAT chunks back into one stream, so the cuts may fall anywhere: 2.5 MiB
    // becomes chunks of 1, 1 and 0.5 MiB.
    for (std::size_t at = 0; at < compressed.size(); at += kMaxChunkData) {
        PutChunk(png, "IDAT", compressed.data() + at,
                 std::min(kMaxChunkData, compressed.size() - at));
    }
    PutChunk(png, "IEND", "", 0);
    return png;
}
