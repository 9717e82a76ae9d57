// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One integer setting of an XSETTINGS manager, with the serial of the settings at which its value
// last changed.
struct TIntegerSetting {
    std::string Name;
    std::int32_t Value = 0;
    std::uint32_t LastChangeSerial = 0;
};

// The settings window's _XSETTINGS_SETTINGS property: the byte-order mark, the serial, the count
// and each setting, in this machine's byte order (the mark says which).
std::vector<std::uint8_t> EncodeSettings(std::uint32_t serial,
                                         const std::vector<TIntegerSetting>& settings);

// The reverse, for clients and tests; none of the settings when the data is not well formed.
// Settings of other kinds than integer are skipped.
bool DecodeIntegerSettings(const std::vector<std::uint8_t>& data, std::uint32_t& serial,
                           std::vector<TIntegerSetting>& settings);
