// SPDX-License-Identifier: GPL-3.0-or-later
// "Edit Pattern..." opens the pattern editor as a modal dialog and follows what it changed.
#include <memory>

#include "desktop/form1.h"
#include "editor/form2.h"
#include "profile/profile_names.h"

namespace {

// Form2 refers to the editor only while it is open from here, whatever ends the handler.
class TEditorOpening {
  public:
    TEditorOpening() : editor_(std::make_unique<TForm2>(TEditorHost::DesktopDialog)) {
        Form2 = editor_.get();
    }
    ~TEditorOpening() { Form2 = nullptr; }
    TEditorOpening(const TEditorOpening&) = delete;
    TEditorOpening& operator=(const TEditorOpening&) = delete;

    TForm2& Editor() { return *editor_; }

  private:
    std::unique_ptr<TForm2> editor_;
};

}  // namespace

void TForm1::Button1Click() {
    TEditorOpening opening;
    const int result = opening.Editor().ShowModal();
    // After Cancel with nothing added, changed or removed, the window stays exactly as it was,
    // the user's unsaved choice of pattern included.
    if (result == mrOk || PatternsChanged) {
        ReloadPatterns();
    }
}

void TForm1::ReloadPatterns() {
    WinIni = OpenProfile(kWinIni);
    ControlIni = OpenProfile(kControlIni);
    PatternNameValues->Clear();
    ComboBox1->Items().Clear();  // the text stays
    ReadPatternCatalogue();
    ComboBox1->SetText(ReadProfileText(*WinIni, kDesktopSection, kPatternKey, kNoneMarker));
    PatternNameValues->SetSorted(true);
    if (ComboBox1->Text() != kInitialComboText) {
        FindPatternName();
    }
}
