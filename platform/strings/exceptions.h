// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

// Every failure the programs report is an Exception; the application's error report shows its
// message. The kinds below exist so that callers and tests can tell failures apart.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not an integer: "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// String list misuse: "List index out of bounds", "Operation not allowed on sorted string list",
// "Unable to insert a line".
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* kListIndexError = "List index out of bounds";
inline constexpr const char* kSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* kInsertLineError = "Unable to insert a line";
