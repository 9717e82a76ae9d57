// SPDX-License-Identifier: GPL-3.0-or-later
// The Desktop window's load against the size of the pattern catalogue: a new window, shown and
// activated (which lists the catalogue names and lines, finds the name of the desktop pattern,
// reads the other settings and applies the system parameters), then closed and released.
#include <benchmark/benchmark.h>

#include "bench/support/catalogue_fixture.h"
#include "bench/support/window_steps.h"
#include "desktop/form1.h"

namespace {

void BM_DesktopActivation(benchmark::State& state) {
    const int patterns = static_cast<int>(state.range(0));
    const CatalogueFixture fixture(patterns);
    for (auto _ : state) {
        TForm1 form;
        Form1 = &form;
        if (!ShowAndActivateNow(form, state)) {
            break;
        }
        if (form.ComboBox1->Items().Count() != patterns + 1) {  // "(None)" is listed here
            state.SkipWithError("the catalogue did not load");
            break;
        }
        form.Close();
        ui_test::ProcessEvents();
        Form1 = nullptr;
    }
    Form1 = nullptr;
    state.SetComplexityN(patterns);
}

BENCHMARK(BM_DesktopActivation)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
