#include "platform/strings/text.h"
#include "profile/profile.h"

std::string TextBefore(std::string_view S, char Sep) {
    const std::size_t p = S.find(Sep);
    return p == std::string_view::npos ? std::string() : CutText(S.substr(0, p));
}

std::string TextAfter(std::string_view S, char Sep) {
    const std::size_t p = S.find(Sep);
    return CutText(p == std::string_view::npos ? S : S.substr(p + 1));
}
