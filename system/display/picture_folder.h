// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/display/raster.h"

// One picture file handed to a desktop: its path and its file: URI.
struct TPictureFile {
    std::string Path;
    std::string Uri;
};

// $XDG_DATA_HOME/backdrop, or ~/.local/share/backdrop; empty when neither can be named.
std::string PictureDirectory();

// The picture as the PNG file `name` of `directory`, which is made when missing: a file of that
// name is taken as it is, since it was written whole under a rename. Nothing, and the problem
// reported, when the folder or the file cannot be made.
std::optional<TPictureFile> KeepPicture(const std::string& directory, const std::string& name,
                                        const TRaster& picture);

// Removes the pictures of `directory` that belong to scenes other than the one of `keep`.
void RemovePicturesOfOtherScenes(const std::string& directory, std::uint64_t keep);
