// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The pictures' budgets, apart from the decoder, so that a program has them without loading it.

// How many pixels a decoded picture may have for screens of `screenPixels` in all (0: not known,
// taken as one full-HD screen): a few times the screens' own raster, room enough for a picture
// somewhat larger than the screens (of which they show a part), so that a small file that claims
// a huge picture cannot cost gigabytes and seconds.
std::int64_t PicturePixelBudget(std::int64_t screenPixels);

// How many pixels a photograph (any format but a drawing such as SVG) may have and still be
// decoded at its own size, for a budget of `budget`: never less than a camera's photograph (50
// million pixels, 200 MB decoded), so that one always shows, centred at its own size.
std::int64_t WholePicturePixelLimit(std::int64_t budget);
