// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "apps/drift/diamond_pictures.h"
#include "platform/graphics/argb_pixels.h"

// The animation: a hexagonal lattice of diamonds, slowly turning, that swell and fade in waves
// from two wandering centres, all of it a function of the phase. The frame it draws into keeps
// the last one, so that the next draws only the diamonds that changed: the ground where each
// was and is no more, then each anew.
class DriftScene {
  public:
    explicit DriftScene(int scheme) : scheme_(scheme) {}
    // A picture of `width` x `height`; the next frame is drawn whole.
    void Resize(int width, int height);
    // New colours, drawn whole; nothing happens for the colours in use.
    bool SetScheme(int scheme);
    // Moves the animation to `phase`, and notes what the next repaint must show.
    void MoveTo(double phase);

    // Whether the next repaint must draw everything: a new size or colours, pictures drawn
    // anew more than once since the last repaint, or pictures blended onto what is there (on a
    // lattice so fine that the ground around a diamond would cover its neighbours).
    bool WholeDue() const { return whole_; }
    // The rectangle around what changed since the last repaint, when not all of it did: one
    // rectangle, sent to the screen in one piece, since the frame holds the rest unchanged.
    TRect Changed() const;

    // Draws the whole frame, ground and all.
    void DrawWhole(const TArgbView& frame);
    // Draws what changed into the frame, which holds the last one drawn.
    void DrawChanges(const TArgbView& frame);

  private:
    void Compute();
    void Drawn();
    // Draws each diamond of `indices` (its last frame's and this frame's place) with `draw`.
    template <typename Draw>
    void DrawAhead(const TArgbView& frame, const std::vector<std::size_t>& indices,
                   const Draw& draw) const;
    TArgb Ground() const { return kOpaque | kSchemes[static_cast<std::size_t>(scheme_)].ground; }

    int width_ = 0;
    int height_ = 0;
    int scheme_ = 0;
    double phase_ = 0;
    DiamondPictures pictures_;
    std::vector<Diamond> diamonds_;  // of the current frame
    std::vector<Diamond> drawn_;     // as the last frame drawn has them
    int drawnGeneration_ = 0;        // of the pictures they were drawn with
    // Of the frame being drawn, kept for their memory: the diamonds to erase, those drawn over
    // their last swell in place, and those copied anew.
    std::vector<std::size_t> erased_;
    std::vector<std::size_t> copiedOver_;
    std::vector<std::size_t> copiedAnew_;
    bool whole_ = true;  // the next repaint draws everything
    TRect changed_;      // around the changes since the last repaint
};
