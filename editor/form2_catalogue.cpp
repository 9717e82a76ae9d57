// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/form2.h"
#include "pattern/pattern_codec.h"
#include "profile/profile_names.h"

void TForm2::NoteCatalogueChange() {
    if (ReportsCatalogueChanges(host_)) {
        PatternsChanged = true;
    }
}

void TForm2::RefreshCatalogue(const std::string& text) {
    LoadCatalogue();
    ComboBox1->SetText(text);
}

// Add and Change are one operation; which button is enabled tells them apart.
void TForm2::StoreGridUnderName() {
    NoteCatalogueChange();
    const std::string value = GridToPatternValue(PatternGrid);
    const std::string name = ComboBox1->Text();
    if (!name.empty()) {
        WriteProfileText(*ControlIni, kPatternsSection, name, value);
    }
    RefreshCatalogue(name);
}

void TForm2::Button4Click() {
    StoreGridUnderName();
}

void TForm2::Button5Click() {
    StoreGridUnderName();
}

void TForm2::Button6Click() {
    NoteCatalogueChange();
    const std::string name = ComboBox1->Text();
    if (ComboBox1->Items().IndexOf(name) >= 0) {
        // Only the removed name's lines leave the file, in one replacement: every other line
        // stays as it was, and a failed write loses nothing.
        DeleteProfileKey(*ControlIni, kPatternsSection, name);
    }
    RefreshCatalogue("");
}
