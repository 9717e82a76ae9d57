// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/drift/drift_scene.h"

#include <algorithm>
#include <cmath>

namespace {

bool InPlace(const Diamond& was, const Diamond& is) {
    return was.level >= 0 && is.level >= 0 && was.x == is.x && was.y == is.y;
}

}  // namespace

void DriftScene::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    diamonds_.clear();
    whole_ = true;
}

bool DriftScene::SetScheme(int scheme) {
    if (scheme == scheme_) {
        return false;
    }
    scheme_ = scheme;
    Compute();
    whole_ = true;
    return true;
}

void DriftScene::MoveTo(double phase) {
    phase_ = phase;
    Compute();
    // Pictures drawn again for the turn alone still let the last frame's diamonds be erased.
    const bool turned = drawnGeneration_ != pictures_.Generation();
    if (whole_ || !pictures_.Copied() || drawn_.size() != diamonds_.size() ||
        (turned && !(drawnGeneration_ + 1 == pictures_.Generation() && pictures_.TurnedOnly()))) {
        whole_ = true;
        return;
    }
    // Since the last repaint, which frames in between may not have had.
    for (std::size_t i = 0; i < diamonds_.size(); ++i) {
        const Diamond& was = drawn_[i];
        const Diamond& is = diamonds_[i];
        if (!turned && was.DrawnAlike(is)) {
            continue;
        }
        if (was.level >= 0) {
            changed_ = changed_.United(was.box);
        }
        if (is.level >= 0) {
            changed_ = changed_.United(is.box);
        }
    }
}

void DriftScene::DrawWhole(const TArgbView& frame) {
    if (diamonds_.empty()) {
        Compute();
    }
    FillArgb(frame, Ground());
    for (const Diamond& diamond : diamonds_) {
        if (diamond.level < 0) {
            continue;
        }
        if (pictures_.Copied()) {
            pictures_.Copy(frame, diamond);
        } else {
            pictures_.Blend(frame, diamond);
        }
    }
    Drawn();
}

void DriftScene::DrawChanges(const TArgbView& frame) {
    // A diamond that moved is erased before any diamond is drawn, and drawn after all of them:
    // its new place may reach into a neighbour's old one, and its old place into a neighbour's
    // new one. A diamond that changed in place, its swells nested, is drawn over the larger of
    // what it was and is, picture and ground at once: in place, its pixels meet no pixels of a
    // neighbour in place, as swells stay apart at their largest. After a new turn's pictures
    // every diamond is drawn anew, the old ones erased by the pictures they were drawn with.
    // By the next frame the rows it writes have left the cache: each pass asks for the lines
    // of the diamond a few further on while it writes this one.
    const TArgb ground = Ground();
    const bool turned = drawnGeneration_ != pictures_.Generation();
    const bool nested = !turned && pictures_.Nested();
    erased_.clear();
    copiedOver_.clear();
    copiedAnew_.clear();
    for (std::size_t i = 0; i < diamonds_.size(); ++i) {
        const Diamond& was = drawn_[i];
        const Diamond& is = diamonds_[i];
        if (turned ? was.level < 0 && is.level < 0 : was.DrawnAlike(is)) {
            continue;
        }
        const bool inPlace = nested && InPlace(was, is);
        if (was.level >= 0 && !inPlace) {
            erased_.push_back(i);
        }
        if (inPlace) {
            copiedOver_.push_back(i);
        } else if (is.level >= 0) {
            copiedAnew_.push_back(i);
        }
    }
    DrawAhead(frame, erased_, [&](const Diamond& was, const Diamond& is) {
        pictures_.EraseUncovered(frame, was, is, ground, turned);
    });
    DrawAhead(frame, copiedOver_, [&](const Diamond& was, const Diamond& is) {
        pictures_.CopyOver(frame, is, std::max(was.level, is.level));
    });
    DrawAhead(frame, copiedAnew_,
              [&](const Diamond&, const Diamond& is) { pictures_.Copy(frame, is); });
    Drawn();
}

template <typename Draw>
void DriftScene::DrawAhead(const TArgbView& frame, const std::vector<std::size_t>& indices,
                           const Draw& draw) const {
    constexpr std::size_t kAhead = 2;
    for (std::size_t k = 0; k < std::min(kAhead, indices.size()); ++k) {
        pictures_.Prefetch(frame, diamonds_[indices[k]]);
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (k + kAhead < indices.size()) {
            pictures_.Prefetch(frame, diamonds_[indices[k + kAhead]]);
        }
        draw(drawn_[indices[k]], diamonds_[indices[k]]);
    }
}

void DriftScene::Drawn() {
    drawn_ = diamonds_;
    drawnGeneration_ = pictures_.Generation();
    whole_ = false;
    changed_ = {};
}

TRect DriftScene::Changed() const {
    if (changed_.Empty()) {
        return {};
    }
    const TRect cut{std::max(changed_.Left, 0), std::max(changed_.Top, 0),
                    std::min(changed_.Right, width_), std::min(changed_.Bottom, height_)};
    return cut.Empty() ? TRect{} : cut;
}

// The diamonds of the lattice at the current phase, one place for each lattice point whether
// or not it is on screen, so that a diamond is found in the same place next frame.
void DriftScene::Compute() {
    const double t = phase_;
    const Scheme& scheme = kSchemes[static_cast<std::size_t>(scheme_)];
    const double w = width_, h = height_;
    const double cell = std::max(10.0, std::min(w, h) / 16.0);
    const double wave = cell * 1.4;
    const double centreX = w / 2, centreY = h / 2;
    const double focus1X = w * (0.5 + 0.38 * std::sin(t * 0.31));
    const double focus1Y = h * (0.5 + 0.38 * std::sin(t * 0.23 + 1.0));
    const double focus2X = w * (0.5 + 0.38 * std::cos(t * 0.17 + 2.0));
    const double focus2Y = h * (0.5 + 0.38 * std::sin(t * 0.29 + 4.0));
    const double angle = t * 0.05;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double rowStep = cell * 0.866;
    const int reach = static_cast<int>(std::hypot(w, h) / 2 / rowStep) + 2;
    pictures_.Prepare(scheme, cell, angle);
    const double half = pictures_.Size() / 2.0;

    diamonds_.assign(static_cast<std::size_t>((2 * reach + 1) * (2 * reach + 1)), Diamond{});
    std::size_t index = 0;
    for (int row = -reach; row <= reach; ++row) {
        const double shift = (row & 1) ? cell / 2 : 0.0;
        for (int col = -reach; col <= reach; ++col, ++index) {
            const double lx = col * cell + shift, ly = row * rowStep;
            const double x = centreX + lx * cosA - ly * sinA;
            const double y = centreY + lx * sinA + ly * cosA;
            if (x < -cell || y < -cell || x > w + cell || y > h + cell) {
                continue;
            }
            const double d1 = std::hypot(x - focus1X, y - focus1Y);
            const double d2 = std::hypot(x - focus2X, y - focus2Y);
            const double v = 0.5 + 0.25 * (std::sin(d1 / wave - t * 2.0) +
                                           std::sin(d2 / (wave * 1.3) - t * 1.6));
            Diamond& diamond = diamonds_[index];
            diamond.level = std::clamp(static_cast<int>(v * kLevels), 0, kLevels - 1);
            diamond.x = static_cast<int>(std::lround(x - half));
            diamond.y = static_cast<int>(std::lround(y - half));
            diamond.box = pictures_.Box(diamond.level, diamond.x, diamond.y);
        }
    }
}
