// SPDX-License-Identifier: GPL-3.0-or-later
// OK in the Desktop window on a win.ini of about 100 MB: the dozen writes OK makes, each one a
// complete replacement of the file. The bulk (one section of filler keys) comes either after the
// sections OK writes or before them, and OK either stores what win.ini already holds or changes
// every setting. Only the click on OK is timed; the window's load is not.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/support/font_lines.h"
#include "bench/support/window_steps.h"
#include "desktop/form1.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/support/ui/test_driver.h"

namespace {

constexpr long long kBulkBytes = 100LL * 1000 * 1000;

enum class Layout { kSettingsFirst, kBulkFirst };

std::string Settings() {
    return "[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n"
           "IconSpacing=75\r\nGridGranularity=0\r\nIconTitleWrap=1\r\n\r\n"
           "[windows]\r\nCursorBlinkRate=530\r\nBorderWidth=3\r\nScreenSaveTimeOut=120\r\n"
           "CoolSwitch=1\r\n\r\n";
}

void WriteLargeWinIni(const TempWindowsDir& dir, Layout layout) {
    std::ofstream out(dir.Path() / "win.ini", std::ios::binary);
    if (layout == Layout::kSettingsFirst) {
        out << Settings();
    }
    WriteFontLines(out, kBulkBytes);
    out << "\r\n";
    if (layout == Layout::kBulkFirst) {
        out << Settings();
    }
}

// Every setting OK stores, away from what the file holds (odd rounds) or back (even rounds).
void ChangeEverySetting(TForm1& form, int round) {
    const bool odd = round % 2 == 1;
    form.RadioButton1->SetChecked(odd);
    form.RadioButton2->SetChecked(!odd);
    form.SpinEdit1->SetValue(odd ? 7 : 2);
    form.SpinEdit2->SetValue(odd ? 5 : 0);
    form.SpinEdit3->SetValue(odd ? 6 : 3);
    form.SpinEdit4->SetValue(odd ? 80 : 75);
    form.CheckBox1->SetChecked(!odd);
    form.CheckBox2->SetChecked(!odd);
    form.ComboBox2->SetText(odd ? "leaves.bmp" : "(None)");
}

void BM_OkOnLargeWinIni(benchmark::State& state) {
    const auto layout = static_cast<Layout>(state.range(0));
    const bool change = state.range(1) != 0;
    const TempWindowsDir dir;
    WriteLargeWinIni(dir, layout);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TForm1 form;
        Form1 = &form;
        if (!ShowAndActivateNow(form, state)) {
            break;
        }
        if (change) {
            ChangeEverySetting(form, ++round);
            ui_test::ProcessEvents();
        }
        state.ResumeTiming();
        ui_test::Click(*form.Button2);
        state.PauseTiming();
        if (form.Visible()) {
            state.SkipWithError("OK did not close the window");
            break;
        }
        Form1 = nullptr;
        state.ResumeTiming();
    }
    Form1 = nullptr;
}

BENCHMARK(BM_OkOnLargeWinIni)
    ->ArgNames({"bulk_first", "change"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
