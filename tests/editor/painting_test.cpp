// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the grid with the mouse, and the sample that follows it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

// Program start is the only time the remembered position is (0, 0) by itself, so this runs in a
// process of its own.
TEST(PaintingDeathTest, APressBeforeAnyMoveTogglesTheTopLeftCell) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = false;
            {
                TempWindowsDir dir;
                dir.Write("win.ini", "[Desktop]\r\nPattern=(None)\r\n");
                Application->SetMessageSink([](const TMessageRecord&) {});
                TForm2 form(TEditorHost::DesktopDialog);
                ui_test::ShowAndActivate(form);
                const bool untouched = LastMouseX == 0 && LastMouseY == 0 && Dragging == 0;
                // Neither coordinate passes the bounds test, should the press bring a move.
                ui_test::MouseDown(*form.Image1, 0, 165);
                ui_test::MouseUp(*form.Image1, 0, 165);
                ok = untouched && GridToPatternValue(PatternGrid) == "128 0 0 0 0 0 0 0";
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

using PaintingTest = EditorTest;

TEST_F(PaintingTest, AClickTogglesTheRememberedCell) {
    WriteDesktopPattern("(None)");
    TForm2& form = OpenEditor();

    ClickCell(2, 1);
    EXPECT_EQ(GridValue(), "0 32 0 0 0 0 0 0");
    EXPECT_TRUE(SurfacesAgree());
    EXPECT_TRUE(SampleTiled());

    ClickCell(2, 1);
    EXPECT_EQ(GridValue(), "0 0 0 0 0 0 0 0");
    EXPECT_TRUE(SurfacesAgree());

    // The press acts on the last accepted move, not where it happens; X = 0 and Y from 160 on
    // are not accepted.
    MoveToCell(5, 6);
    ui_test::MouseMove(*form.Image1, 0, 165);
    ui_test::MouseDown(*form.Image1, 0, 165);
    ui_test::MouseUp(*form.Image1, 0, 165);
    EXPECT_EQ(GridValue(), "0 0 0 0 0 0 4 0");
    EXPECT_TRUE(SurfacesAgree());
    EXPECT_TRUE(SampleTiled());
    EXPECT_TRUE(messages_.empty());
}

// A drag paints every cell it passes with the value its first cell got, and leaves cells that
// already have it alone. Points outside the bounds test keep the last accepted column or row.
TEST_F(PaintingTest, ADragPaintsWithTheFirstCellsNewValue) {
    struct Point {
        int x, y;
    };
    struct Case {
        const char* what;
        std::string start;
        int c, r;  // the pressed cell
        std::vector<Point> moves;
        std::string grid;
    };
    auto row = [](int r) {
        std::vector<Point> points;
        for (int c = 1; c < 8; ++c) {
            points.push_back({CellX(c), CellY(r)});
        }
        return points;
    };
    auto column = [](int c) {
        std::vector<Point> points;
        for (int r = 1; r < 8; ++r) {
            points.push_back({CellX(c), CellY(r)});
        }
        return points;
    };
    const std::vector<Case> cases = {
        {"setting drag over set cells", kGems, 0, 0, row(0), "255 56 124 56 16 0 0 0"},
        {"clearing drag over clear cells", kGems, 3, 0, column(3), "0 40 108 40 0 0 0 0"},
        {"out past the right edge",
         "(None)",
         6,
         2,
         {{175, CellY(3)}, {175, CellY(4)}},
         "0 0 2 2 2 0 0 0"},
        {"over the bottom strip",
         "(None)",
         2,
         6,
         {{CellX(3), 165}, {CellX(4), 150}},
         "0 0 0 0 0 0 48 8"},
        {"onto x = 0", "(None)", 4, 1, {{0, CellY(2)}}, "0 8 8 0 0 0 0 0"},
        {"onto y = 0", "(None)", 5, 3, {{CellX(6), 0}}, "0 0 0 6 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDesktopPattern(c.start);
        TForm2& form = OpenEditor();
        PressOnCell(c.c, c.r);
        EXPECT_TRUE(SurfacesAgree());
        for (const Point& p : c.moves) {
            ui_test::MouseMove(*form.Image1, p.x, p.y);
            EXPECT_TRUE(SurfacesAgree());
            EXPECT_TRUE(SampleTiled());
        }
        ui_test::MouseUp(*form.Image1, c.moves.back().x, c.moves.back().y);
        EXPECT_EQ(GridValue(), c.grid);
        EXPECT_TRUE(SurfacesAgree());
        EXPECT_TRUE(SampleTiled());
        // Once released, moves paint nothing.
        MoveToCell(7, 7);
        MoveToCell(0, 7);
        EXPECT_EQ(GridValue(), c.grid);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PaintingTest, TheSampleIsTiledAtTheFirstMove) {
    WriteDesktopPattern("(None)");
    TForm2& form = OpenEditor();
    ASSERT_TRUE(ClearedWithOutline(form.Image2->Picture(), 89, 145));
    ui_test::MouseMove(*form.Image1, 80, 80);  // no button held
    EXPECT_TRUE(SampleTiled());
    EXPECT_EQ(form.Image2->Picture().Pixel(0, 0), kBackgroundRGB);
    EXPECT_EQ(GridValue(), "0 0 0 0 0 0 0 0");
}

// A shown pattern covers the cells, but the strip below them keeps the reset's outline.
TEST_F(PaintingTest, ThePatternLeavesTheBottomStrip) {
    WriteDesktopPattern("255 255 255 255 255 255 255 255");
    TForm2& form = OpenEditor();
    EXPECT_TRUE(SurfacesAgree());
    TBitmap& surface = form.Image1->Picture();
    for (int x = 0; x < 160; ++x) {
        EXPECT_EQ(surface.Pixel(x, 169), clBlack) << x;
        const bool edge = x == 0 || x == 159;
        EXPECT_EQ(surface.Pixel(x, 168), edge ? clBlack : kBackgroundRGB) << x;
    }
    EXPECT_EQ(ui_test::ShownPixel(*form.Image1, 80, 168), kBackgroundRGB);
}

// A catalogue value with a bad row stops at the first cell that needs it. Column 7 comes first,
// so only its cells above the bad row have changed; the sample waits for the next move.
TEST_F(PaintingTest, ABadRowStopsThePainting) {
    struct Case {
        const char* name;
        std::string error;
        std::string grid;
    };
    const std::vector<Case> cases = {
        {"Bad", "'x' is not a valid integer value.", "254 254 255 255 255 255 255 255"},
        {"Short", "'' is not a valid integer value.", "254 254 254 255 255 255 255 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteCatalogue({"(None)=(None)", "Bad=0 0 x 0 0 0 0 0", "Short=0 0 0"});
        WriteDesktopPattern("255 255 255 255 255 255 255 255");
        TForm2& form = OpenEditor();
        ui_test::SelectAllAndType(*form.ComboBox1, c.name);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
        EXPECT_EQ(messages_[0].Text, c.error);
        EXPECT_EQ(GridValue(), c.grid);
        EXPECT_TRUE(SurfacesAgree());
        EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
        EXPECT_EQ(form.Image2->Picture().Pixel(7, 0), clBlack);  // not refreshed
        MoveToCell(4, 4);
        EXPECT_TRUE(SampleTiled());
    }
}

// The sample as tiling the tile from (0, 0) makes it.
std::vector<TColor> TiledSample(const TBitmap& tile, int width, int height) {
    TBitmap tiled(width, height);
    for (int y = 0; y < height; y += tile.Height()) {
        for (int x = 0; x < width; x += tile.Width()) {
            tiled.Canvas().Draw(x, y, tile);
        }
    }
    return tiled.Pixels();
}

// What the sample reported as changed against the pixels that changed: every changed pixel is
// reported and, with `rowsExactly`, each report is one row and the reports of a row span just
// its changed pixels.
::testing::AssertionResult ReportedAsChanged(const std::vector<TRect>& reported,
                                             const std::vector<TColor>& before,
                                             const std::vector<TColor>& after, int width,
                                             bool rowsExactly) {
    const int height = static_cast<int>(after.size()) / width;
    for (int y = 0; y < height; ++y) {
        TRect changed;
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(y * width + x);
            if (before[at] == after[at]) {
                continue;
            }
            changed = changed.United({x, y, x + 1, y + 1});
            const bool covered = std::any_of(reported.begin(), reported.end(), [&](const TRect& r) {
                return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
            });
            if (!covered) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") changed unreported";
            }
        }
        if (!rowsExactly) {
            continue;
        }
        TRect reportedRow;
        for (const TRect& r : reported) {
            if (!r.Empty() && r.Bottom != r.Top + 1) {
                return ::testing::AssertionFailure()
                       << "a report spans rows " << r.Top << " to " << r.Bottom - 1;
            }
            if (!r.Empty() && r.Top == y) {
                reportedRow = reportedRow.United(r);
            }
        }
        if (reportedRow.Left != changed.Left || reportedRow.Right != changed.Right ||
            reportedRow.Empty() != changed.Empty()) {
            return ::testing::AssertionFailure()
                   << "row " << y << " reported as " << reportedRow.Left << ".."
                   << reportedRow.Right << ", changed " << changed.Left << ".." << changed.Right;
        }
    }
    return ::testing::AssertionSuccess();
}

// Cells painted between two refreshes are written to their copies in the sample: the sample is
// then what tiling makes, at its edges and in the partial tiles of its last column and row too,
// and it reports the changed rows just as they changed. A tile or sample changed any other way
// has the sample tiled again.
TEST_F(PaintingTest, TheSampleFollowsPaintedCellsAsTilingWould) {
    struct Cell {
        int c, r, v;
    };
    struct Step {
        std::vector<Cell> cells;
        std::function<void(TForm2&)> besides = {};  // done before the cells, if given
        bool rowsExactly = true;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"the top-left cell, whose copies reach the partial column and row",
         {{{{0, 0, 1}}}, {{{0, 0, 0}}}}},
        {"the right column, the bottom row and the far corner",
         {{{{7, 0, 1}}}, {{{0, 7, 1}}}, {{{7, 7, 1}}}, {{{7, 7, 0}}}}},
        {"a cell painted and cleared before the refresh", {{{{3, 3, 1}, {3, 3, 0}}}}},
        {"a cell painted again with its value", {{{{4, 2, 1}}}, {{{4, 2, 1}}}}},
        {"the press's cell and the first move's, in one row", {{{{2, 5, 1}, {6, 5, 1}}}}},
        {"cells of four rows", {{{{1, 0, 1}, {6, 3, 1}, {0, 6, 1}, {7, 7, 1}}}}},
        {"more cells than are written one by one",
         {{{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}, {6, 6, 1}, {7, 7, 1}},
           {},
           false}}},
        {"the sample drawn on since it followed the tile",
         {{{{5, 5, 1}}},
          {{{1, 2, 1}},
           [](TForm2& form) { form.Image2->Canvas().SetPixel(88, 144, clWhite); },
           false}}},
        {"the tile drawn on besides its cells",
         {{{{5, 5, 1}}},
          {{{1, 2, 1}},
           [](TForm2& form) { form.PatternBitmap->Canvas().SetPixel(6, 1, clBlack); },
           false}}},
        {"the tile made anew",
         {{{{5, 5, 1}}}, {{{1, 2, 1}}, &TForm2::ResetPatternSurfaces, false}}},
    };
    WriteDesktopPattern("(None)");
    TForm2& form = OpenEditor();
    TBitmap& sample = form.Image2->Picture();
    std::vector<TRect> reported;
    const auto shown = sample.OnChange;
    sample.OnChange = [&reported, shown](const TRect& changed) {
        reported.push_back(changed);
        shown(changed);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.ResetPatternSurfaces();
        form.RefreshSample();
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const Step& step = c.steps[s];
            if (step.besides) {
                step.besides(form);
            }
            const std::vector<TColor> before = sample.Pixels();
            reported.clear();
            for (const Cell& cell : step.cells) {
                form.PaintCell(cell.c, cell.r, cell.v);
            }
            form.RefreshSample();
            EXPECT_EQ(sample.Pixels(),
                      TiledSample(*form.PatternBitmap, sample.Width(), sample.Height()));
            EXPECT_TRUE(ReportedAsChanged(reported, before, sample.Pixels(), sample.Width(),
                                          step.rowsExactly));
        }
    }
    sample.OnChange = shown;
    // What the window shows followed too: the last case's sample, from its last tile.
    EXPECT_TRUE(SampleTiled());
}

}  // namespace
