// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pixels through painting strokes, screen pixel by screen pixel, against those the
// drawing gave when the grid and the sample were repainted each on its own (recorded in
// stroke_pixels.txt), so that a faster way to repaint them shows the same at every step.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

#include "editor_fixture.h"

namespace {

// FNV-1a over the screen pixels of `area`, row by row.
std::uint64_t HashOf(const ui_test::TShownImage& window, const TRect& area) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            const TColor pixel = window.At(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                hash = (hash ^ ((pixel >> shift) & 0xFF)) * 1099511628211ULL;
            }
        }
    }
    return hash;
}

bool Inside(const TRect& area, int x, int y) {
    return area.Left <= x && x < area.Right && area.Top <= y && y < area.Bottom;
}

std::string Hex(std::uint64_t value) {
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << value;
    return out.str();
}

// The recorded figures: one line a step, "step grid-hash sample-hash".
std::map<std::string, std::pair<std::string, std::string>> Recorded() {
    std::map<std::string, std::pair<std::string, std::string>> steps;
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/stroke_pixels.txt");
    std::string step, grid, sample;
    while (in >> step >> grid >> sample) {
        steps[step] = {grid, sample};
    }
    return steps;
}

// The window as a PPM beside the build, for a look at what differs.
void KeepForALook(const ui_test::TShownImage& window, const std::string& step) {
    std::ofstream out(std::string(TEST_BINARY_DIR) + "/stroke_pixels_" + step + ".ppm",
                      std::ios::binary);
    out << "P6\n" << window.Width << ' ' << window.Height << "\n255\n";
    for (const TColor pixel : window.Pixels) {
        out.put(static_cast<char>(pixel & 0xFF))
            .put(static_cast<char>((pixel >> 8) & 0xFF))
            .put(static_cast<char>((pixel >> 16) & 0xFF));
    }
}

class StrokePixelsTest : public EditorTest {
  protected:
    // Compares the grid's and the sample's screen pixels with the recorded step, and everything
    // else in the window with what it showed before the first stroke. With RECORD_STROKE_PIXELS
    // set, prints the step's line instead.
    void Check(const std::string& step) {
        const ui_test::TShownImage window = ui_test::ShownWindow(Editor());
        ASSERT_EQ(window.Scale, 1.0);
        const TRect grid = ui_test::PlaceInWindow(*Editor().Image1);
        const TRect sample = ui_test::PlaceInWindow(*Editor().Image2);
        const std::string gridHash = Hex(HashOf(window, grid));
        const std::string sampleHash = Hex(HashOf(window, sample));
        if (std::getenv("RECORD_STROKE_PIXELS") != nullptr) {
            std::printf("%s %s %s\n", step.c_str(), gridHash.c_str(), sampleHash.c_str());
            return;
        }
        const auto recorded = recorded_.find(step);
        ASSERT_NE(recorded, recorded_.end()) << "no recorded pixels for " << step;
        const bool same =
            recorded->second.first == gridHash && recorded->second.second == sampleHash;
        EXPECT_EQ(recorded->second.first, gridHash) << "the grid after " << step;
        EXPECT_EQ(recorded->second.second, sampleHash) << "the sample after " << step;
        ASSERT_EQ(window.Width, before_.Width);
        ASSERT_EQ(window.Height, before_.Height);
        int others = 0;
        for (int y = 0; y < window.Height; ++y) {
            for (int x = 0; x < window.Width; ++x) {
                if (!Inside(grid, x, y) && !Inside(sample, x, y) &&
                    window.At(x, y) != before_.At(x, y)) {
                    ++others;
                }
            }
        }
        EXPECT_EQ(others, 0) << "pixels outside the grid and the sample changed after " << step;
        if (!same || others != 0) {
            KeepForALook(window, step);
        }
    }

    void MoveTo(int x, int y) { ui_test::MouseMove(*Editor().Image1, x, y); }

    std::map<std::string, std::pair<std::string, std::string>> recorded_ = Recorded();
    ui_test::TShownImage before_;
};

// Every step of two strokes over a stored pattern: the press, moves into cells to paint, into
// cells that already have the value, within a cell, outside the bounds test, the release; then a
// stroke that paints black from a cleared cell, and one click.
TEST_F(StrokePixelsTest, EveryStepShowsWhatTheSeparateRepaintsShowed) {
    WriteDesktopPattern(kTrellis);
    TForm2& form = OpenEditor();
    before_ = ui_test::ShownWindow(form);
    Check("opened");

    PressOnCell(1, 1);  // set in the trellis: the stroke clears
    Check("press-clear");
    for (int c = 2; c <= 6; ++c) {
        MoveTo(CellX(c), CellY(1));
        Check("row1-col" + std::to_string(c));
    }
    for (int r = 2; r <= 6; ++r) {
        MoveTo(CellX(6), CellY(r));
        Check("col6-row" + std::to_string(r));
    }
    MoveTo(CellX(6) + 3, CellY(6) + 2);
    Check("within-cell");
    MoveTo(0, 165);  // neither coordinate accepted: the last cell again
    Check("outside-bounds");
    MoveTo(CellX(3), 165);  // the column taken, the row kept
    Check("below-grid");
    ReleaseOnCell(3, 6);
    Check("release-clear");

    PressOnCell(0, 0);  // set in the trellis: the click clears it
    Check("press-corner");
    ReleaseOnCell(0, 0);
    PressOnCell(0, 0);  // now clear: this stroke paints black
    Check("press-black");
    for (int k = 1; k < 8; ++k) {
        MoveTo(CellX(k), CellY(k));
        Check("diagonal" + std::to_string(k));
    }
    ReleaseOnCell(7, 7);
    Check("release-black");

    ClickCell(4, 2);
    Check("click");
    EXPECT_EQ(GridValue(), "129 64 44 24 24 36 66 129");
    EXPECT_TRUE(SurfacesAgree());
    EXPECT_TRUE(SampleTiled());
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
