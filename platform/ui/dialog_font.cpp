// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/dialog_font.h"

#include <QFontDatabase>

namespace {

struct TFontChoice {
    const char* family;
    int sizeDelta;  // against the layout's pixel height
    bool bold;
};

// The original is a bold sans at 13 pixels, about 7 pixels per letter. Nimbus Sans (URW's free
// sans of Helvetica's build) in bold has that width at the same height; DejaVu Sans Condensed
// bold needs one pixel less; plain DejaVu Sans, which every system here has, fits only regular
// and one pixel smaller.
constexpr TFontChoice kChoices[] = {
    {"Nimbus Sans", 0, true},
    {"DejaVu Sans Condensed", -1, true},
    {"DejaVu Sans", -1, false},
};

}  // namespace

QFont DialogFont(int pixelHeight) {
    for (const TFontChoice& choice : kChoices) {
        if (QFontDatabase::hasFamily(choice.family)) {
            QFont font(choice.family);
            font.setPixelSize(pixelHeight + choice.sizeDelta);
            font.setBold(choice.bold);
            font.setStyleStrategy(QFont::PreferAntialias);
            return font;
        }
    }
    QFont font;
    font.setPixelSize(pixelHeight - 1);
    return font;
}
