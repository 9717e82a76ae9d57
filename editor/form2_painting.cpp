// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>

#include "editor/form2.h"
#include "editor/pattern_painting.h"
#include "pattern/pattern_codec.h"
#include "profile/profile_names.h"

std::int16_t LastMouseX = 0;
std::int16_t LastMouseY = 0;
std::uint8_t Dragging = 0;
std::uint8_t PaintValue = 0;

namespace {

TColor CellColour(int v) {
    return v == 1 ? clBlack : clBackground;
}

}  // namespace

// Taken from the control each time: patternpad's window can be resized, its controls cannot.
int TForm2::CellWidth() const {
    return Image1->Width() / 8;
}

int TForm2::CellHeight() const {
    return Image1->Height() / 8;
}

void TForm2::PaintCell(int c, int r, int v) {
    const TColor colour = CellColour(v);
    TCanvas& canvas = Image1->Canvas();
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    const int left = c * CellWidth();
    const int top = r * CellHeight();
    canvas.Rectangle(left, top, left + CellWidth(), top + CellHeight());
    PatternGrid[GridIndex(c, r)] = static_cast<std::uint8_t>(v);
    const std::uint64_t before = PatternBitmap->PixelsStamp();
    PatternBitmap->Canvas().SetPixel(c, r, colour);
    NoteTileCell(c, r, before);
}

void TForm2::NoteTileCell(int c, int r, std::uint64_t before) {
    const std::uint64_t now = PatternBitmap->PixelsStamp();
    // A tile changed any other way since the sample followed it is tiled again whole.
    if (now == before || before != tiledFrom_ || c < 0 || c >= 8 || r < 0 || r >= 8) {
        return;
    }
    untiledCells_ |= std::uint64_t{1} << (c + 8 * r);
    tiledFrom_ = now;
}

void TForm2::ResetPatternSurfaces() {
    PatternBitmap = std::make_unique<TBitmap>();
    PatternBitmap->SetWidth(8);
    PatternBitmap->SetHeight(8);
    TCanvas& tile = PatternBitmap->Canvas();
    tile.Brush.Color = clBackground;
    tile.Pen.Color = clBackground;
    tile.Rectangle(0, 0, 8, 8);
    PatternGrid.fill(0);
    // The pens stay as they are: the grid's outline takes the colour of the last cell painted,
    // black on a window not drawn on yet; the sample's pen is never changed.
    TCanvas& grid = Image1->Canvas();
    grid.Brush.Color = clBackground;
    grid.Rectangle(0, 0, Image1->Width(), Image1->Height());
    TCanvas& sample = Image2->Canvas();
    sample.Brush.Color = clBackground;
    sample.Rectangle(0, 0, Image2->Width(), Image2->Height());
}

void TForm2::ShowCurrentPattern() {
    const std::string value = TextAfter(CurrentPattern, '=');
    if (value == kNoneMarker) {
        return;
    }
    ShowPatternValue(value);
}

void TForm2::ShowPatternValue(const std::string& V) {
    // Cell by cell as decoded, rightmost column first: a row that cannot be read stops the
    // painting there, with every cell still agreeing across grid, bitmap and surface.
    for (int k = 0; k < 8; ++k) {
        const int c = 7 - k;
        for (int r = 0; r < 8; ++r) {
            PaintCell(c, r, PatternCellIsSet(V, c, r));
        }
    }
    RefreshSample();
}

void TForm2::RefreshSample() {
    TBitmap& target = Image2->Picture();
    const TBitmap& tile = *PatternBitmap;
    const bool followed = tile.PixelsStamp() == tiledFrom_ && target.PixelsStamp() == tiledInto_;
    // Every mouse move refreshes the sample, and most change neither the tile nor the sample.
    if (followed && untiledCells_ == 0) {
        return;
    }
    // A painting move changes one cell: its 228 copies are written where they are, instead of
    // comparing every copy of the tile to find them. A pattern shown whole is tiled whole.
    constexpr int kMostCellsWritten = 4;
    if (followed && std::popcount(untiledCells_) <= kMostCellsWritten) {
        for (std::uint64_t cells = untiledCells_; cells != 0; cells &= cells - 1) {
            const int bit = std::countr_zero(cells);
            const int c = bit % 8;
            const int r = bit / 8;
            target.Canvas().SetPixelEvery(c, r, tile.Width(), tile.Height(), tile.Pixel(c, r));
        }
    } else {
        for (int y = 0; y < target.Height(); y += tile.Height()) {
            for (int x = 0; x < target.Width(); x += tile.Width()) {
                target.Canvas().Draw(x, y, tile);
            }
        }
    }
    tiledFrom_ = tile.PixelsStamp();
    tiledInto_ = target.PixelsStamp();
    untiledCells_ = 0;
}

void TForm2::Image1MouseMove(TShiftState, int X, int Y) {
    if (PatternBitmap == nullptr) {
        return;  // input after the window closed finds no surfaces
    }
    if (0 < X && X < Image1->Width()) {
        LastMouseX = static_cast<std::int16_t>(X);
    }
    // Bounded by the width on purpose: the strip below row 7 never changes the row.
    if (0 < Y && Y < Image1->Width()) {
        LastMouseY = static_cast<std::int16_t>(Y);
    }
    if (Dragging == 1) {
        const int c = LastMouseX / CellWidth();
        const int r = LastMouseY / CellHeight();
        const std::uint8_t cell = PatternGrid[GridIndex(c, r)];
        if (cell == 0 && PaintValue == 1) {
            PaintCell(c, r, 1);
        } else if (cell == 1 && PaintValue == 0) {
            PaintCell(c, r, 0);
        }
    }
    RefreshSample();
}

void TForm2::Image1MouseDown(TMouseButton, TShiftState, int, int) {
    if (PatternBitmap == nullptr) {
        return;
    }
    Dragging = 1;
    // The cell of the last accepted move, not of the press itself.
    const int c = LastMouseX / CellWidth();
    const int r = LastMouseY / CellHeight();
    const int value = PatternGrid[GridIndex(c, r)] == 1 ? 0 : 1;
    PaintCell(c, r, value);
    PaintValue = static_cast<std::uint8_t>(value);
}

void TForm2::Image1MouseUp(TMouseButton, TShiftState, int, int) {
    if (PatternBitmap == nullptr) {
        return;
    }
    Dragging = 0;
    RefreshSample();
}
