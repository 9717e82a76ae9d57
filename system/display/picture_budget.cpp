// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/picture_budget.h"

#include <algorithm>

namespace {

constexpr std::int64_t kFullHdPixels = 1920 * 1080;
constexpr std::int64_t kScreensPerBudget = 4;
// A camera's photograph (48 million pixels and a little more) is decoded at its own size on any
// screen: refused, a PNG or BMP would show nothing, and a centred one shows at its own size.
constexpr std::int64_t kPhotographPixels = 50'000'000;

}  // namespace

std::int64_t PicturePixelBudget(std::int64_t screenPixels) {
    return kScreensPerBudget * (screenPixels > 0 ? screenPixels : kFullHdPixels);
}

std::int64_t WholePicturePixelLimit(std::int64_t budget) {
    return std::max(budget, kPhotographPixels);
}
