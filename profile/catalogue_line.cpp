// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/string_list.h"
#include "platform/strings/text.h"
#include "profile/profile.h"

// Without a separator this gives an empty text, whereas TextAfterView gives the whole: "abc" split
// at '=' has no name and the value "abc".
std::string TextBefore(std::string_view S, char Sep) {
    const std::size_t p = S.find(Sep);
    return p == std::string_view::npos ? std::string() : CutText(S.substr(0, p));
}

std::string_view TextAfterView(std::string_view S, char Sep) {
    const std::size_t p = S.find(Sep);
    return (p == std::string_view::npos ? S : S.substr(p + 1)).substr(0, kMaxTextLength);
}

std::string TextAfter(std::string_view S, char Sep) {
    return std::string(TextAfterView(S, Sep));
}

// The first match wins. A line without '=' is compared whole and, if equal, yields an empty name,
// not nullopt.
std::optional<std::string> NameOfValue(const TStringList& lines, std::string_view value) {
    for (const std::string& line : lines.Items()) {
        if (TextAfterView(line, '=') == value) {
            return TextBefore(line, '=');
        }
    }
    return std::nullopt;
}
