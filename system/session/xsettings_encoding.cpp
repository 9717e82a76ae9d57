// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/xsettings_encoding.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// Turns integer settings into the bytes of the XSETTINGS property and back. The encoder writes
// numbers in host order and records that order in the first byte; the decoder compares the mark
// with its own order and reverses each number when they differ. Names are padded to four bytes in
// both directions. The reader checks no bounds itself, so the decoder has to test the remaining
// length before it reads.
constexpr std::uint8_t kLeastSignificantFirst = 0;
constexpr std::uint8_t kMostSignificantFirst = 1;
constexpr std::uint8_t kTypeInteger = 0;
constexpr std::uint8_t kTypeString = 1;
constexpr std::uint8_t kTypeColor = 2;

constexpr std::uint8_t HostByteOrder() {
    return std::endian::native == std::endian::little ? kLeastSignificantFirst
                                                      : kMostSignificantFirst;
}

std::size_t Padded(std::size_t length) {
    // Rounds up to a multiple of four: 15 becomes 18 and then 16, while 16 becomes 19 and then 16
    // again.
    return (length + 3) & ~std::size_t{3};
}

class Writer {
  public:
    void Byte(std::uint8_t value) { data_.push_back(value); }
    void Zeros(std::size_t count) { data_.insert(data_.end(), count, 0); }
    template <typename T>
    void Native(T value) {
        const std::size_t at = data_.size();
        data_.resize(at + sizeof(T));
        // Copied bytewise because the offset need not be aligned for T.
        std::memcpy(data_.data() + at, &value, sizeof(T));
    }
    void Text(const std::string& text) {
        data_.insert(data_.end(), text.begin(), text.end());
        // The padding is not counted in the stored length: Net/CursorBlink is stored as 15 and
        // gets one zero after it.
        Zeros(Padded(text.size()) - text.size());
    }
    std::vector<std::uint8_t> Take() { return std::move(data_); }

  private:
    std::vector<std::uint8_t> data_;
};

template <typename T>
T Swapped(T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    // Swaps the outer pair first and works inwards: 0x01020304 becomes 0x04030201 after two swaps.
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
        std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

class Reader {
  public:
    Reader(const std::vector<std::uint8_t>& data, bool swap) : data_(data), swap_(swap) {}
    // Holds only while at_ is within the data; past the end the unsigned difference would wrap to
    // a huge number.
    bool Has(std::size_t count) const { return data_.size() - at_ >= count; }
    std::uint8_t Byte() { return data_[at_++]; }
    void Skip(std::size_t count) { at_ += count; }
    template <typename T>
    T Number() {
        T value;
        std::memcpy(&value, data_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return swap_ ? Swapped(value) : value;
    }
    std::string Text(std::size_t length) {
        std::string text(reinterpret_cast<const char*>(data_.data() + at_), length);
        at_ += length;
        return text;
    }

  private:
    // Not a copy: the data must outlive the reader.
    const std::vector<std::uint8_t>& data_;
    bool swap_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeSettings(std::uint32_t serial,
                                         const std::vector<TIntegerSetting>& settings) {
    Writer out;
    out.Byte(HostByteOrder());
    out.Zeros(3);
    out.Native(serial);
    out.Native(static_cast<std::uint32_t>(settings.size()));
    for (const TIntegerSetting& setting : settings) {
        out.Byte(kTypeInteger);
        out.Zeros(1);
        // The length field has 16 bits, so a name must not exceed 65535 bytes.
        out.Native(static_cast<std::uint16_t>(setting.Name.size()));
        out.Text(setting.Name);
        out.Native(setting.LastChangeSerial);
        out.Native(setting.Value);
    }
    return out.Take();
}

bool DecodeIntegerSettings(const std::vector<std::uint8_t>& data, std::uint32_t& serial,
                           std::vector<TIntegerSetting>& settings) {
    settings.clear();
    // The fixed header is 12 bytes: the mark with three bytes of padding, the serial and the
    // count.
    if (data.size() < 12 || data[0] > kMostSignificantFirst) {
        return false;
    }
    Reader in(data, data[0] != HostByteOrder());
    in.Skip(4);
    serial = in.Number<std::uint32_t>();
    const std::uint32_t count = in.Number<std::uint32_t>();
    // Gathered apart, so that a failure halfway leaves settings empty. The serial, by contrast, is
    // already set by then.
    std::vector<TIntegerSetting> found;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!in.Has(4)) {
            return false;
        }
        const std::uint8_t type = in.Byte();
        in.Skip(1);
        const std::uint16_t nameLength = in.Number<std::uint16_t>();
        // The extra 4 bytes are the last-change serial that follows the padded name.
        if (!in.Has(Padded(nameLength) + 4)) {
            return false;
        }
        TIntegerSetting setting;
        setting.Name = in.Text(nameLength);
        in.Skip(Padded(nameLength) - nameLength);
        setting.LastChangeSerial = in.Number<std::uint32_t>();
        std::size_t valueSize = 0;
        if (type == kTypeInteger) {
            valueSize = 4;
        } else if (type == kTypeColor) {
            valueSize = 8;
        } else if (type == kTypeString) {
            if (!in.Has(4)) {
                return false;
            }
            // A string value carries its own length and is padded like a name: length 5 means 8
            // bytes to skip.
            valueSize = Padded(in.Number<std::uint32_t>());
        } else {
            // Without the size of an unknown kind the next setting cannot be found, so the whole
            // data is refused.
            return false;
        }
        if (!in.Has(valueSize)) {
            return false;
        }
        if (type == kTypeInteger) {
            setting.Value = in.Number<std::int32_t>();
            found.push_back(std::move(setting));
        } else {
            in.Skip(valueSize);
        }
    }
    settings = std::move(found);
    return true;
}
