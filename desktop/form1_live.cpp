// SPDX-License-Identifier: GPL-3.0-or-later
// Changes applied to the running system at once, without storing them (fWinIni 2).
#include "desktop/form1.h"
#include "desktop/parameter_values.h"
#include "profile/profile_names.h"
#include "system/system_parameters.h"

namespace {

void ApplyLive(std::uint16_t action, std::uint16_t value) {
    SystemParametersInfo(action, value, nullptr, SPIF_SENDWININICHANGE);
}

}  // namespace

void TForm1::CheckBox1Click() {
    ApplyLive(SPI_SETFASTTASKSWITCH, CheckedParam(CheckBox1->Checked()));
}

void TForm1::CheckBox2Click() {
    ApplyLive(SPI_SETICONTITLEWRAP, CheckedParam(CheckBox2->Checked()));
}

void TForm1::SpinEdit1Change() {
    ApplyLive(SPI_SETSCREENSAVETIMEOUT, DelaySeconds(SpinEdit1->Value()));
}

void TForm1::SpinEdit2Change() {
    ApplyLive(SPI_SETGRIDGRANULARITY, LowWord(SpinEdit2->Value()));
}

void TForm1::SpinEdit3Change() {
    ApplyLive(SPI_SETBORDER, LowWord(SpinEdit3->Value()));
}

void TForm1::SpinEdit4Change() {
    ApplyLive(SPI_ICONHORIZONTALSPACING, LowWord(SpinEdit4->Value()));
}

// The blink rate is no live parameter here: it is stored at once, and the running system's caret
// is left alone.
void TForm1::ScrollBar1Change() {
    WriteProfileInteger(*WinIni, kWindowsSection, kCursorBlinkRateKey,
                        BlinkRateOf(ScrollBar1->Position()));
}

// The wallpaper takes effect on OK only.
void TForm1::ComboBox2Change() {}
