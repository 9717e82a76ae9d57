// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the pattern editor against the size of the pattern catalogue: a new window, shown and
// activated (which loads the catalogue, finds the name of the desktop pattern and paints it),
// then closed and released.
#include <benchmark/benchmark.h>

#include "bench/support/catalogue_fixture.h"
#include "bench/support/window_steps.h"
#include "editor/form2.h"

namespace {

void BM_EditorActivation(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const CatalogueFixture fixture(patterns);
    for (auto _ : state) {
        TForm2 form(TEditorHost::DesktopDialog);
        Form2 = &form;
        if (!ShowAndActivateNow(form, state)) {
            break;
        }
        if (form.ComboBox1->Items().Count() != patterns) {
            state.SkipWithError("the catalogue did not load");
            break;
        }
        form.Close();
        ui_test::ProcessEvents();
        Form2 = nullptr;
    }
    Form2 = nullptr;
    state.SetComplexityN(patterns);
}

// The part of the activation that grows with the catalogue: the name list and the catalogue
// lines read again, on a window already open.
void BM_LoadCatalogue(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const CatalogueFixture fixture(patterns);
    TForm2 form(TEditorHost::DesktopDialog);
    Form2 = &form;
    if (ShowAndActivateNow(form, state)) {
        for (auto _ : state) {
            form.LoadCatalogue();
            benchmark::DoNotOptimize(form.PatternValues->Count());
        }
        form.Close();
        ui_test::ProcessEvents();
    }
    Form2 = nullptr;
    state.SetComplexityN(patterns);
}

BENCHMARK(BM_EditorActivation)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_LoadCatalogue)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
