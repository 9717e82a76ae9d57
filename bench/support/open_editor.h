// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <benchmark/benchmark.h>

#include "editor/form2.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/support/ui/test_driver.h"

// The editor open on a grid that shows a pattern, for the drag benchmarks. `showAndActivate`
// shows the form and returns whether it became the active window (how long that may take
// depends on the display).
class OpenEditor {
  public:
    template <typename ShowAndActivate>
    explicit OpenEditor(ShowAndActivate showAndActivate) {
        dir_.Write("control.ini", "[Patterns]\r\nTrellis=129 66 36 24 24 36 66 129\r\n");
        dir_.Write("win.ini", "[Desktop]\r\nPattern=129 66 36 24 24 36 66 129\r\n");
        form_ = std::make_unique<TForm2>(TEditorHost::DesktopDialog);
        Form2 = form_.get();
        shown_ = showAndActivate(*form_);
    }
    ~OpenEditor() {
        form_->Close();
        ui_test::ProcessEvents();
        Form2 = nullptr;
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    bool Shown(benchmark::State& state) const {
        if (!shown_) {
            state.SkipWithError("the editor did not become active");
        }
        return shown_;
    }
    TImage& Grid() const { return *form_->Image1; }
    TImage& Sample() const { return *form_->Image2; }  // takes no mouse events

  private:
    TempWindowsDir dir_;
    std::unique_ptr<TForm2> form_;
    bool shown_ = false;
};
