// SPDX-License-Identifier: GPL-3.0-or-later
// OK stores the window's settings and closes it; Cancel only closes it.
#include <string>

#include "desktop/form1.h"
#include "desktop/parameter_values.h"
#include "profile/profile_names.h"
#include "system/display/delivery_round.h"
#include "system/settings_choice.h"
#include "system/system_parameters.h"

namespace {

void Store(std::uint16_t action, std::uint16_t value) {
    SystemParametersInfo(action, value, nullptr, SPIF_UPDATEINIFILE);
}

}  // namespace

// A failed profile write ends OK at that step: what was done stays done and the window stays open.
// The screen-saver choice is stored last, as the box shows it, so that the session starts that
// saver from its next idle period on.
void TForm1::Button2Click() {
    // Every desktop is given the changes below within one bound, however many calls they take.
    const TDeliveryRound deliveries;
    const std::string pattern = ComboBox1->Text();
    if (pattern == kNoneMarker) {
        WriteProfileText(*WinIni, kDesktopSection, kPatternKey, kNoneMarker);
    } else if (ComboBox1->Items().IndexOf(pattern) >= 0) {
        const std::string value =
            ReadProfileText(*ControlIni, kPatternsSection, pattern, kNoneMarker);
        WriteProfileText(*WinIni, kDesktopSection, kPatternKey, value);
    }
    // Otherwise the text is no catalogue name (a raw value, say): the stored pattern stays.

    WriteProfileInteger(*WinIni, kDesktopSection, kTileWallPaperKey,
                        RadioButton1->Checked() ? 1 : 0);
    // The box's text as it stands, a drive or directory part included: the value names the file
    // exactly once.
    WriteProfileText(*WinIni, kDesktopSection, kWallpaperKey, ComboBox2->Text());

    Store(SPI_ICONHORIZONTALSPACING, LowWord(SpinEdit4->Value()));
    Store(SPI_SETSCREENSAVETIMEOUT, DelaySeconds(SpinEdit1->Value()));
    Store(SPI_SETGRIDGRANULARITY, LowWord(SpinEdit2->Value()));
    Store(SPI_SETBORDER, LowWord(SpinEdit3->Value()));
    WriteProfileInteger(*WinIni, kWindowsSectionCapitalised, kBorderWidthKey, SpinEdit3->Value());
    Store(SPI_SETFASTTASKSWITCH, CheckedParam(CheckBox1->Checked()));
    Store(SPI_SETICONTITLEWRAP, CheckedParam(CheckBox2->Checked()));

    // No file name: the service takes Wallpaper and TileWallPaper from win.ini, written above.
    SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE);
    WriteProfileText(*SystemIni, kBootSection, kScreenSaverKey, ComboBox3->Text());
    ConfirmSettingsChoice();
    Close();
}

void TForm1::Button3Click() {
    Close();
}
