// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "system/display/desktop_delivery.h"

// The names of the desktop pictures: "desktop-<digest>-<role>.png". The digest is of the scene,
// so a desktop that will not reload a file it already knows sees a new name for every new picture.

// Digest of everything that decides the scene's pictures.
std::uint64_t SceneDigest(const TDesktopScene& scene);

// The name of the scene's picture in `role` ("tile", "screen", "monitor0", ...).
std::string PictureName(std::uint64_t digest, const std::string& role);

// A name this program writes that carries another digest than `keep`: nothing else is ever
// removed.
bool IsPictureOfOtherScene(const std::string& name, std::uint64_t keep);
