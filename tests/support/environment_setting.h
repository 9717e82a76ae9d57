// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears one environment variable for the life of the object.
class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before Apply runs, because setenv or unsetenv may invalidate the pointer from
            // getenv.
            old_ = old;
        }
        Apply(value);
    }
    // An old_ without a value means the variable was unset before, so it is removed again, not set
    // to "".
    ~EnvironmentSetting() { Apply(old_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};
