// SPDX-License-Identifier: GPL-3.0-or-later
// The load on first activation, and the helpers it shares with the pattern reload.
#include <cstdint>

#include "desktop/form1.h"
#include "desktop/parameter_values.h"
#include "profile/profile_names.h"
#include "system/file_search.h"
#include "system/system_parameters.h"

namespace {

// The found files and the no-file entry become the combo box's entries; it sorts them itself.
void FillFileList(TComboBox& combo, TStringList files) {
    files.Add(kNoneMarker);
    TStrings& items = combo.Items();
    items.Clear();
    items.AddStrings(files.Items());
}

// Queries are made with fWinIni 2 and not checked; a failed one leaves 0.
std::int16_t QueryParameter(std::uint16_t action) {
    std::int16_t value = 0;
    SystemParametersInfo(action, 0, &value, SPIF_SENDWININICHANGE);
    return value;
}

}  // namespace

// Setting a check box, spin edit or the bar below runs its change handler whenever the shown
// value changes, so the load itself applies what it shows (and writes the blink rate back).
void TForm1::FormActivate() {
    PatternNameValues = std::make_unique<TStringList>();
    FillFileList(*ComboBox3, ListFiles("*.scr"));
    FillFileList(*ComboBox2, ListFiles("*.bmp"));
    WinIni = OpenProfile(kWinIni);
    ControlIni = OpenProfile(kControlIni);
    SystemIni = OpenProfile(kSystemIni);
    ReadPatternCatalogue();

    ComboBox1->SetText(ReadProfileText(*WinIni, kDesktopSection, kPatternKey, kNoneMarker));
    ComboBox2->SetText(ReadProfileText(*WinIni, kDesktopSection, kWallpaperKey, kNoneMarker));
    ComboBox3->SetText(ReadProfileText(*SystemIni, kBootSection, kScreenSaverKey, kNoneMarker));
    UpdateSaverButtons();

    // From here on the catalogue lines stay sorted; the first one in that order names a value.
    PatternNameValues->SetSorted(true);
    if (ComboBox1->Text() != kInitialComboText) {
        FindPatternName();
    }

    // A failed write-back of the blink rate ends the load here.
    const std::int32_t blinkRate =
        ReadProfileInteger(*WinIni, kWindowsSection, kCursorBlinkRateKey, 0);
    ScrollBar1->SetPosition(BlinkPositionOf(blinkRate));
    // Only Tile is set; checking it clears Center.
    const bool tiled = ReadProfileInteger(*WinIni, kDesktopSection, kTileWallPaperKey, 0) >= 1;
    RadioButton1->SetChecked(tiled);
    SpinEdit4->SetValue(
        ReadProfileInteger(*WinIni, kDesktopSection, kIconSpacingKey, kDefaultIconSpacing));

    CheckBox2->SetChecked(QueryParameter(SPI_GETICONTITLEWRAP) >= 1);
    SpinEdit1->SetValue(QueryParameter(SPI_GETSCREENSAVETIMEOUT) / 60);  // whole minutes
    CheckBox1->SetChecked(QueryParameter(SPI_GETFASTTASKSWITCH) >= 1);
    SpinEdit2->SetValue(QueryParameter(SPI_GETGRIDGRANULARITY));
    SpinEdit3->SetValue(QueryParameter(SPI_GETBORDER));
}

void TForm1::ReadPatternCatalogue() {
    PatternNameValues->SetSorted(false);
    ReadSectionNamesAndLines(*ControlIni, kPatternsSection, ComboBox1->Items(), *PatternNameValues);
}

TStringList TForm1::ListFiles(std::string_view mask) const {
    TStringList files;
    for (const std::string& name : FindFiles(mask)) {
        files.Add(name);
    }
    return files;
}

void TForm1::UpdateSaverButtons() {
    const std::string saver = ComboBox3->Text();
    const bool startable = saver != kNoneMarker && FileExists(saver);
    Button5->SetEnabled(startable);
    Button6->SetEnabled(startable);
}

void TForm1::ComboBox3Change() {
    UpdateSaverButtons();
}

// The shown text is a pattern value; the first catalogue line (in sorted order) holding exactly
// that value gives its name. Without one the text stays as it is.
void TForm1::FindPatternName() {
    if (const auto name = NameOfValue(*PatternNameValues, ComboBox1->Text())) {
        ComboBox1->SetText(*name);
    }
}
