// SPDX-License-Identifier: GPL-3.0-or-later
// drift's frames for fixed runs of phases, drawn the way its window draws them (the first
// whole, then only what changed unless a whole frame is due), against the frames the saver
// showed before its drawing was reworked for speed: a hash of every pixel of each.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "apps/drift/drift_scene.h"

namespace {

// One step of the run: a new phase, or the next colours.
struct Step {
    bool nextColours;
    double phase;
};

// Small steps as at the default speed, a step across new pictures of the turn (0.45), new
// colours, and a jump far ahead.
const std::vector<Step> kRun{{false, 0.033}, {false, 0.066}, {false, 0.1}, {false, 0.2},
                             {false, 0.45},  {false, 0.48},  {true, 0},    {false, 0.51},
                             {false, 3.7},   {false, 3.73}};

struct Case {
    int width;
    int height;
    int scheme;
    std::array<std::uint64_t, 11> frames;  // the first, then one after each step
};

// 1600 x 900 and 800 x 600 copy and erase their diamonds; the preview's 200 x 130 and the
// narrow 333 x 517 blend them onto the ground, whole every frame.
const Case kCases[] = {
    {1600,
     900,
     0,
     {0x58ddb2ba55e14aceull, 0x0d29afee2115f4a1ull, 0xc44668687e60c8ebull, 0x8cb5f1eb1e905e40ull,
      0xdc49635570c61df5ull, 0x09a90ca0a10beeedull, 0xec8454009ef152abull, 0x2ca8f1d7d125faf4ull,
      0xd5dfdfd424351e29ull, 0x67097dc195de671cull, 0x213443e086ed2323ull}},
    {800,
     600,
     2,
     {0x6b5cd56fd416a1c4ull, 0xa12e83a69ea7e8afull, 0x8758be1b4561ed3aull, 0x5cbfbaaca6865c88ull,
      0x9d11ffa2fc6d5978ull, 0x40ba7fcc43151babull, 0x9022914cec1ba172ull, 0x5f733fdf38691440ull,
      0x8ff9f07d3ea9cd44ull, 0x6b739ee4fba70a6eull, 0x78588f38d3d112fcull}},
    {200,
     130,
     1,
     {0x288c79dd7f908b6dull, 0xe3fcbf5269efb48bull, 0xe0034125df20b8c1ull, 0x7b305484ab627fdbull,
      0xcdfefffc6fa8acd3ull, 0x5ba2f10ccbf7a560ull, 0x87adf503e419f387ull, 0xd992fdd059e727bcull,
      0x9b2884af254f6a79ull, 0x2946fbf0cde0a04eull, 0xd6a00e4811522e9dull}},
    {333,
     517,
     4,
     {0x988f1d66d3bfe6f2ull, 0x6c21ea52a53a7b46ull, 0xc77d00c3a0eaa9d5ull, 0x73942ffb512b1889ull,
      0xa5e7f340602f55ddull, 0xd5a1512efe753f47ull, 0x7ac99783c75838daull, 0xc67c5a42d3bd7ddbull,
      0xd423b7a940a21607ull, 0x9b87555b53362430ull, 0x8319896565733df1ull}},
    {1024,
     600,
     3,
     {0x6d50760c69fefa7full, 0x0b0ec1edcad083baull, 0x58f011aa6e47e046ull, 0x78f21ba5484c4795ull,
      0xdbaad4e8c75d7925ull, 0x424d7e911adb20f8ull, 0x01ff670d5d68da9full, 0xddf7c85b8f642857ull,
      0xb9d468772853689cull, 0x2176a4a86c90d2f8ull, 0x275e04a1b45d8296ull}},
};

std::uint64_t HashOf(const TArgbImage& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const TArgb pixel : frame.Pixels()) {
        hash ^= pixel;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A scene and the frame its window holds, drawn as the window draws it: whole at first, then
// only what changed unless a whole frame is due.
struct Shown {
    Shown(int width, int height, int scheme) : scene(scheme), frame(width, height, 0) {
        scene.Resize(width, height);
        scene.DrawWhole(frame.View());
    }
    void Repaint() {
        if (scene.WholeDue()) {
            scene.DrawWhole(frame.View());
        } else {
            scene.DrawChanges(frame.View());
        }
    }
    DriftScene scene;
    TArgbImage frame;
};

TEST(DriftFrames, EqualTheFramesShownBeforeForAFixedRunOfPhases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Shown shown(c.width, c.height, c.scheme);
        EXPECT_EQ(HashOf(shown.frame), c.frames[0]) << "the first frame";
        int scheme = c.scheme;
        for (std::size_t i = 0; i < kRun.size(); ++i) {
            if (kRun[i].nextColours) {
                scheme = (scheme + 1) % static_cast<int>(kSchemes.size());
                shown.scene.SetScheme(scheme);
            } else {
                shown.scene.MoveTo(kRun[i].phase);
            }
            shown.Repaint();
            EXPECT_EQ(HashOf(shown.frame), c.frames[i + 1]) << "after step " << i + 1;
        }
    }
}

// Sixty frames at the default speed's step from a later phase, every tenth step a jump as after
// a late frame; the hashes of all of them folded into one.
struct LongCase {
    int width;
    int height;
    int scheme;
    double start;
    std::uint64_t frames;
};

const LongCase kLongCases[] = {
    {1600, 900, 0, 10.0, 0x6a74ab6662f2e621ull},
    {1280, 1024, 2, 31.4, 0xbc57077acd143243ull},
    {3000, 700, 3, 0.0, 0xbf6561c36dac789bull},  // the widest turn at the corners
};

TEST(DriftFrames, EqualTheFramesShownBeforeOverALongerRun) {
    for (const LongCase& c : kLongCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Shown shown(c.width, c.height, c.scheme);
        shown.scene.MoveTo(c.start);
        shown.Repaint();
        std::uint64_t all = HashOf(shown.frame);
        double phase = c.start;
        for (int i = 0; i < 60; ++i) {
            phase += i % 10 == 9 ? 0.3 : 0.0327;
            shown.scene.MoveTo(phase);
            shown.Repaint();
            all = (all ^ HashOf(shown.frame)) * 1099511628211ull;
        }
        EXPECT_EQ(all, c.frames);
    }
}

}  // namespace
