// SPDX-License-Identifier: GPL-3.0-or-later
// One mouse move over the editor's grid, sent as the window system sends it and processed to
// the end: dispatch, the handler (a cell painted, the 228 tiles of the sample) and the repaint
// of what changed. Set against moves that no handler takes and against a posted event that does
// nothing, through the same event loop.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>

#include "bench/support/open_editor.h"
#include "bench/support/window_steps.h"
#include "tests/support/grid_stroke.h"

namespace {

// The editor open and active, the mouse button up.
OpenEditor OpenedEditor() {
    return OpenEditor([](TForm& form) { return ShowAndActivateNow(form); });
}

void BM_PostedNoOpEvent(benchmark::State& state) {
    const OpenEditor editor = OpenedEditor();
    if (!editor.Shown(state)) {
        return;
    }
    for (auto _ : state) {
        ui_test::InNextLoop([] {});
        ui_test::ProcessEvents();
    }
}

// Moves between two points of an image without a mouse handler, the button up or held.
void MovesOverSample(benchmark::State& state, bool held) {
    const OpenEditor editor = OpenedEditor();
    if (!editor.Shown(state)) {
        return;
    }
    TImage& sample = editor.Sample();
    ui_test::MouseMove(sample, 40, 40);
    if (held) {
        ui_test::MouseDown(sample, 40, 40);
    }
    int x = 41;
    for (auto _ : state) {
        ui_test::MouseMove(sample, x, 40);
        x = x == 41 ? 40 : 41;
    }
    if (held) {
        ui_test::MouseUp(sample, x, 40);
    }
}

void BM_MoveOverEmptyImage(benchmark::State& state) {
    MovesOverSample(state, false);
}

void BM_DragOverEmptyImage(benchmark::State& state) {
    MovesOverSample(state, true);
}

// Moves within one cell of the grid: the sample is tiled again each time; a drag that does not
// change the cell paints nothing else.
void MovesWithinCell(benchmark::State& state, bool held) {
    const OpenEditor editor = OpenedEditor();
    if (!editor.Shown(state)) {
        return;
    }
    TImage& grid = editor.Grid();
    ui_test::MouseMove(grid, CellX(3), CellY(3));
    if (held) {
        ui_test::MouseDown(grid, CellX(3), CellY(3));
    }
    int x = CellX(3) + 1;
    for (auto _ : state) {
        ui_test::MouseMove(grid, x, CellY(3));
        x = x == CellX(3) ? CellX(3) + 1 : CellX(3);
    }
    if (held) {
        ui_test::MouseUp(grid, x, CellY(3));
    }
}

void BM_MoveOverGrid(benchmark::State& state) {
    MovesWithinCell(state, false);
}

void BM_DragOverGridNoCellChange(benchmark::State& state) {
    MovesWithinCell(state, true);
}

// Every timed move enters a cell the drag paints. A stroke presses on its first cell, which
// toggles it and sets the value the drag paints, then moves through the other 63; the next
// stroke starts on the same cell, now of the painted value, so it paints the other way.
void BM_DragOverGridPaintingCells(benchmark::State& state) {
    const OpenEditor editor = OpenedEditor();
    if (!editor.Shown(state)) {
        return;
    }
    TImage& grid = editor.Grid();
    const auto stroke = Stroke();
    std::size_t next = stroke.size();
    for (auto _ : state) {
        if (next == stroke.size()) {
            state.PauseTiming();
            const auto [c, r] = stroke[0];
            ui_test::MouseUp(grid, CellX(c), CellY(r));
            ui_test::MouseMove(grid, CellX(c) + 1, CellY(r));
            ui_test::MouseMove(grid, CellX(c), CellY(r));
            ui_test::MouseDown(grid, CellX(c), CellY(r));
            next = 1;
            state.ResumeTiming();
        }
        const auto [c, r] = stroke[next++];
        ui_test::MouseMove(grid, CellX(c), CellY(r));
    }
    const auto [c, r] = stroke[0];
    ui_test::MouseUp(grid, CellX(c), CellY(r));
}

BENCHMARK(BM_PostedNoOpEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOverEmptyImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragOverEmptyImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveOverGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragOverGridNoCellChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragOverGridPaintingCells)->Unit(benchmark::kMicrosecond);

}  // namespace
