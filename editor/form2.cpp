// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form2.h"

#include "editor/form2_layout.h"
#include "platform/strings/text.h"
#include "platform/ui/application.h"
#include "profile/profile_names.h"
#include "system/desktop_window.h"
#include "system/settings_choice.h"

// Runs the pattern editor window from activation to close. FormActivate opens both profiles, fills
// the name list and the name=value lines from the catalogue and draws the pattern stored in
// win.ini. After that the name box's text decides which buttons are enabled and which pattern is
// drawn. The profiles, the value list and the tile exist only between FormActivate and FormClose,
// and the painting and catalogue methods work on the same members.
TForm2* Form2 = nullptr;
bool PatternsChanged = false;
std::string CurrentPattern;

namespace {

// The line of `name` in `lines`: the first whose name part matches it, letter case aside.
int LineOfName(const TStringList& lines, const std::string& name) {
    for (int i = 0; i < lines.Count(); ++i) {
        if (SameText(TextBefore(lines[i], '='), name)) {
            return i;
        }
    }
    return -1;
}

// The catalogue's marker entry "(None)", exactly so, is no pattern to offer.
bool IsMarkerName(const std::string& name) {
    return name == kNoneMarker;
}

}  // namespace

TForm2::TForm2(TEditorHost host)
    : TForm(Form2Description(host), Table().BindingsOf(this)), host_(host) {
    // Bound in the body, because the control pointers' nullptr initialisers run after the base
    // constructor and would wipe anything set there.
    Table().Bind(*this);
}

TForm2::~TForm2() = default;

const TFormTable<TForm2>& TForm2::Table() {
    // Built once, on first use. The strings must match the control and handler names in
    // Form2Description, as nothing else ties the two together.
    static const TFormTable<TForm2> table =
        TFormTable<TForm2>()
            .Control("Label1", &TForm2::Label1)
            .Control("Label2", &TForm2::Label2)
            .Control("Image1", &TForm2::Image1)
            .Control("Image2", &TForm2::Image2)
            .Control("ComboBox1", &TForm2::ComboBox1)
            .Control("Button1", &TForm2::Button1)
            .Control("Button2", &TForm2::Button2)
            .Control("Button3", &TForm2::Button3)
            .Control("Button4", &TForm2::Button4)
            .Control("Button5", &TForm2::Button5)
            .Control("Button6", &TForm2::Button6)
            .Handler("FormActivate", &TForm2::FormActivate)
            .Handler("FormClose", &TForm2::FormClose)
            .Handler("ComboBox1Change", &TForm2::ComboBox1Change)
            .Handler("Button1Click", &TForm2::Button1Click)
            .Handler("Button2Click", &TForm2::Button2Click)
            .Handler("Button3Click", &TForm2::Button3Click)
            .Handler("Button4Click", &TForm2::Button4Click)
            .Handler("Button5Click", &TForm2::Button5Click)
            .Handler("Button6Click", &TForm2::Button6Click)
            .Handler("Image1MouseDown", &TForm2::Image1MouseDown)
            .Handler("Image1MouseUp", &TForm2::Image1MouseUp)
            .Handler("Image1MouseMove", &TForm2::Image1MouseMove);
    return table;
}

// In the standalone program modalResult is dropped, so OK and Cancel end the window the same way.
void TForm2::Finish(int modalResult) {
    if (EndsWithModalResult(host_)) {
        SetModalResult(modalResult);
    } else {
        Close();
    }
}

void TForm2::FormActivate() {
    PatternValues = std::make_unique<TStringList>();
    ControlIni = OpenProfile(kControlIni);
    WinIni = OpenProfile(kWinIni);
    // Empties the name box, so it has to run before the current pattern is put there; a stored
    // "(None)" leaves the box empty.
    LoadCatalogue();
    CurrentPattern = ReadProfileText(*WinIni, kDesktopSection, kPatternKey, kNoneMarker);
    if (CurrentPattern != kNoneMarker) {
        ComboBox1->SetText(CurrentPattern);
    }
    // The text is a pattern value so far; the first catalogue line holding it names it. The
    // Desktop window's initial text "(none)" is never looked up.
    if (ComboBox1->Text() != kInitialComboText) {
        // PatternValues is sorted by now, so of two names holding the same value the one sorted
        // first is shown.
        if (const auto name = NameOfValue(*PatternValues, ComboBox1->Text())) {
            ComboBox1->SetText(*name);
        }
    }
    // Creates the tile that PaintCell draws into, so it comes before any pattern is shown.
    ResetPatternSurfaces();
    ShowCurrentPattern();
}

void TForm2::LoadCatalogue() {
    TStrings& names = ComboBox1->Items();
    names.Clear();
    ComboBox1->SetText("");
    PatternValues->Clear();
    // A reload finds the list still sorted from the previous load.
    PatternValues->SetSorted(false);
    ReadSectionNamesAndLines(*ControlIni, kPatternsSection, names, *PatternValues);
    // Runs from the end because Delete moves later entries down: after deleting entry 2, the old
    // entry 3 sits at 2 and has already been tested.
    for (int i = names.Count() - 1; i >= 0; --i) {
        if (IsMarkerName(names[i])) {
            names.Delete(i);
        }
    }
    for (int i = PatternValues->Count() - 1; i >= 0; --i) {
        if (IsMarkerName(TextBefore((*PatternValues)[i], '='))) {
            PatternValues->Delete(i);
        }
    }
    PatternValues->SetSorted(true);
}

// Empty text disables all three buttons, a new name enables only Add, and a listed name enables
// only Change and Remove.
void TForm2::ComboBox1Change() {
    TStrings& names = ComboBox1->Items();
    Button4->SetEnabled(true);
    Button5->SetEnabled(false);
    Button6->SetEnabled(false);
    if (ComboBox1->Text().empty()) {
        Button4->SetEnabled(false);
    }
    const int listed = names.IndexOf(ComboBox1->Text());
    if (listed >= 0) {
        Button4->SetEnabled(false);
        ComboBox1->SetItemIndex(listed);
    }
    if (ComboBox1->ItemIndex() < 0) {
        return;
    }
    // An entry chosen earlier may still be selected while the text names no listed pattern.
    if (names.IndexOf(ComboBox1->Text()) < 0) {
        return;
    }
    Button4->SetEnabled(false);
    Button5->SetEnabled(true);
    Button6->SetEnabled(true);
    // Matched by name, since an index in the name list need not be the same line in PatternValues.
    // A name without a line leaves the grid as it was.
    const int line = LineOfName(*PatternValues, names[ComboBox1->ItemIndex()]);
    if (line >= 0) {
        ShowPatternValue(TextAfter((*PatternValues)[line], '='));
    }
}

void TForm2::Button1Click() {
    // The catalogue's stored value, not the grid: painting reaches the catalogue only through
    // Add or Change.
    if (ComboBox1->Items().IndexOf(ComboBox1->Text()) >= 0) {
        const std::string value =
            ReadProfileText(*ControlIni, kPatternsSection, ComboBox1->Text(), kNoneMarker);
        WriteProfileText(*WinIni, kDesktopSection, kPatternKey, value);
    }
    ConfirmSettingsChoice();
    SendMessage(GetDesktopWindow(), WM_PAINT, 0, 0);
    Finish(mrOk);
}

// Catalogue edits already made with Add, Change or Remove are in the file and stay there.
void TForm2::Button2Click() {
    Finish(mrCancel);
}

void TForm2::Button3Click() {
    Application->ShowMessage("watsay?");
}

// The mouse handlers test PatternBitmap for null, so input arriving after this does nothing. The
// next activation creates all four objects anew.
void TForm2::FormClose() {
    ControlIni.reset();
    WinIni.reset();
    PatternBitmap.reset();
    PatternValues.reset();
}
