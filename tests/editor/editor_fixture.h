// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/form2.h"
#include "editor/pattern_painting.h"
#include "pattern/pattern_codec.h"
#include "platform/graphics/graphics.h"
#include "platform/strings/text.h"
#include "platform/ui/application.h"
#include "profile/profile.h"
#include "tests/support/grid_stroke.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/support/ui/test_driver.h"

// A fresh Windows directory, captured message boxes and one editor window per test.
//
// The mouse state and PatternGrid are program-wide and carry over from one test to the next, as
// they do from one opening of the editor to the next. Painting tests therefore do what a user
// would do: every press is preceded by a release, which ends any drag left over, and a move to
// the cell it means. PatternsChanged is never cleared by the program; the fixture clears it so
// that each test sees what its own steps set.
class EditorTest : public ::testing::Test {
  protected:
    static constexpr TColor kBackgroundRGB = 0x00A08060;  // neither black nor the bitmaps' white

    void SetUp() override {
        SetSysColor(COLOR_BACKGROUND, kBackgroundRGB);
        Application->SetMessageSink(
            [this](const TMessageRecord& message) { messages_.push_back(message); });
        PatternsChanged = false;
    }

    void TearDown() override {
        form_.reset();
        Form2 = nullptr;
        Application->SetMessageSink({});
    }

    // The files as a test begins: control.ini's [Patterns] lines and win.ini's [Desktop] Pattern
    // (none written when `pattern` is empty).
    void WriteCatalogue(const std::vector<std::string>& lines) {
        dir_.Write("control.ini", CatalogueText(lines));
    }
    static std::string CatalogueText(const std::vector<std::string>& lines) {
        std::string text = "[Patterns]\r\n";
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        return text;
    }
    void WriteDesktopPattern(const std::string& pattern) {
        dir_.Write("win.ini", "[Desktop]\r\nPattern=" + pattern + "\r\nWallpaper=(None)\r\n");
    }

    // A new editor window, not shown yet.
    TForm2& CreateEditor(TEditorHost host = TEditorHost::DesktopDialog) {
        form_.reset();
        form_ = std::make_unique<TForm2>(host);
        Form2 = form_.get();
        return *form_;
    }
    // A new editor window, shown and activated.
    TForm2& OpenEditor(TEditorHost host = TEditorHost::DesktopDialog) {
        CreateEditor(host);
        ui_test::ShowAndActivate(*form_);
        return *form_;
    }
    // A new editor shown modally, as the Desktop window shows it; `steps` run inside its loop.
    int RunModal(const std::function<void(TForm2&)>& steps) {
        CreateEditor(TEditorHost::DesktopDialog);
        ui_test::WhenModal([this, steps](TForm&) { steps(*form_); });
        return form_->ShowModal();
    }
    TForm2& Editor() { return *form_; }

    // The user's hand on the grid, by cell (CellX and CellY give a cell's centre).
    // Two points of the cell, so that the pointer really moves even when it already rests at
    // the centre (the window system reports no move that goes nowhere).
    void MoveToCell(int c, int r) {
        ui_test::MouseMove(*Editor().Image1, CellX(c) + 1, CellY(r) + 1);
        ui_test::MouseMove(*Editor().Image1, CellX(c), CellY(r));
    }
    // A hand lifted first (a drag a failed test left behind ends), then on the cell, then down.
    void PressOnCell(int c, int r) {
        ReleaseButton();
        MoveToCell(c, r);
        ui_test::MouseDown(*Editor().Image1, CellX(c), CellY(r));
    }
    void ReleaseOnCell(int c, int r) { ui_test::MouseUp(*Editor().Image1, CellX(c), CellY(r)); }
    void ClickCell(int c, int r) {
        PressOnCell(c, r);
        ReleaseOnCell(c, r);
    }
    void ReleaseButton() { ui_test::MouseUp(*Editor().Image1, 1, 1); }

    // The names the name box offers, in its order.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        TStrings& items = Editor().ComboBox1->Items();
        for (int i = 0; i < items.Count(); ++i) {
            names.push_back(items[i]);
        }
        return names;
    }

    struct TButtonStates {
        bool Add, Change, Remove;
        bool operator==(const TButtonStates&) const = default;
    };
    TButtonStates ButtonStates() {
        return {Editor().Button4->Enabled(), Editor().Button5->Enabled(),
                Editor().Button6->Enabled()};
    }

    // The grid as a pattern value: what Add would store.
    static std::string GridValue() { return GridToPatternValue(PatternGrid); }

    // Every cell agrees in PatternGrid, PatternBitmap, Image1's bitmap (all its pixels) and on
    // screen (at its centre). Where a cell touches the edge of Image1, a cell not painted since
    // the reset still shows the reset's black outline.
    ::testing::AssertionResult SurfacesAgree() {
        TForm2& form = Editor();
        if (form.PatternBitmap == nullptr) {
            return ::testing::AssertionFailure() << "no PatternBitmap";
        }
        TBitmap& surface = form.Image1->Picture();
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 8; ++r) {
                const std::uint8_t cell = PatternGrid[GridIndex(c, r)];
                if (cell > 1) {
                    return ::testing::AssertionFailure() << "cell flag " << int(cell);
                }
                const TColor expected = cell == 1 ? clBlack : kBackgroundRGB;
                if (form.PatternBitmap->Pixel(c, r) != expected) {
                    return ::testing::AssertionFailure()
                           << "PatternBitmap pixel (" << c << ", " << r << ") differs from grid";
                }
                for (int y = r * 21; y < r * 21 + 21; ++y) {
                    for (int x = c * 20; x < c * 20 + 20; ++x) {
                        const bool edge = x == 0 || y == 0 || x == 159;
                        const TColor shown = surface.Pixel(x, y);
                        if (shown != expected && !(edge && shown == clBlack)) {
                            return ::testing::AssertionFailure()
                                   << "Image1 pixel (" << x << ", " << y << ") differs from cell ("
                                   << c << ", " << r << ")";
                        }
                    }
                }
                if (ui_test::ShownPixel(*form.Image1, CellX(c), CellY(r)) != expected) {
                    return ::testing::AssertionFailure()
                           << "cell (" << c << ", " << r << ") shown otherwise on screen";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The sample is PatternBitmap tiled from (0, 0), over every pixel, its outline included.
    ::testing::AssertionResult SampleTiled() {
        TForm2& form = Editor();
        TBitmap& sample = form.Image2->Picture();
        for (int y = 0; y < sample.Height(); ++y) {
            for (int x = 0; x < sample.Width(); ++x) {
                if (sample.Pixel(x, y) != form.PatternBitmap->Pixel(x % 8, y % 8)) {
                    return ::testing::AssertionFailure()
                           << "sample pixel (" << x << ", " << y << ") is not the tile's";
                }
            }
        }
        if (ui_test::ShownPixel(*form.Image2, 88, 144) != form.PatternBitmap->Pixel(0, 0)) {
            return ::testing::AssertionFailure() << "the sample on screen is not tiled";
        }
        return ::testing::AssertionSuccess();
    }

    // `width` × `height` of background inside a 1-pixel black outline.
    static ::testing::AssertionResult ClearedWithOutline(TBitmap& bitmap, int width, int height) {
        if (bitmap.Width() != width || bitmap.Height() != height) {
            return ::testing::AssertionFailure()
                   << "size " << bitmap.Width() << " × " << bitmap.Height();
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                if (bitmap.Pixel(x, y) != (edge ? clBlack : kBackgroundRGB)) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    TempWindowsDir dir_;
    std::vector<TMessageRecord> messages_;
    std::unique_ptr<TForm2> form_;
};

// Catalogue lines used throughout, with their values.
inline const std::string kBasket = "240 0 240 0 10 10 10 10";
inline const std::string kGems = "16 56 124 56 16 0 0 0";
inline const std::string kTrellis = "129 66 36 24 24 36 66 129";
inline const std::string kZigzag = "129 66 36 24 0 0 0 0";

inline std::vector<std::string> StoredCatalogue() {
    return {"(None)=(None)", "Basket=" + kBasket, "Gems=" + kGems, "Trellis=" + kTrellis,
            "Zigzag=" + kZigzag};
}

// The stored catalogue with Trellis as the desktop pattern, and both files' bytes as they were
// before the test, to show what a test's actions left untouched.
class StoredFilesTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteCatalogue(StoredCatalogue());
        WriteDesktopPattern(kTrellis);
        catalogue_ = dir_.Read("control.ini");
        desktop_ = dir_.Read("win.ini");
    }

    std::string catalogue_;
    std::string desktop_;
};
