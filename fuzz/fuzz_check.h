// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Run before a broken invariant ends the run, to remove what the target made outside it.
inline void (*gFuzzCleanup)() = nullptr;

// A broken invariant ends the fuzz run with what was expected and what came, so that the
// crash file and the message together show the fault.
[[noreturn]] inline void FuzzFailure(const char* what, std::string_view expected,
                                     std::string_view actual) {
    auto show = [](std::string_view text) {
        std::string shown;
        for (const char c : text.substr(0, 600)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && c != '\\') {
                shown += c;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                shown += escaped;
            }
        }
        if (text.size() > 600) {
            shown += "... (" + std::to_string(text.size()) + " bytes)";
        }
        return shown;
    };
    std::fprintf(stderr, "\nINVARIANT BROKEN: %s\n  expected: %s\n  actual:   %s\n", what,
                 show(expected).c_str(), show(actual).c_str());
    if (gFuzzCleanup != nullptr) {
        gFuzzCleanup();
    }
    std::abort();
}

#define FUZZ_EXPECT_EQ(what, expected, actual)                       \
    do {                                                             \
        const auto& expected_ = (expected);                          \
        const auto& actual_ = (actual);                              \
        if (!(expected_ == actual_)) {                               \
            FuzzFailure(what, ToShown(expected_), ToShown(actual_)); \
        }                                                            \
    } while (false)

// How a value of a broken invariant is shown: texts as they are, numbers in decimal, lists of
// texts each in brackets.
inline std::string ToShown(std::string_view text) {
    return std::string(text);
}
inline std::string ToShown(long long number) {
    return std::to_string(number);
}
template <typename Texts>
std::string TextsShown(const Texts& texts) {
    std::string shown = "{";
    for (const std::string& text : texts) {
        shown += " [" + text + "]";
    }
    return shown + "}";
}
inline std::string ToShown(const std::vector<std::string>& texts) {
    return TextsShown(texts);
}
inline std::string ToShown(const std::set<std::string>& texts) {
    return TextsShown(texts);
}
