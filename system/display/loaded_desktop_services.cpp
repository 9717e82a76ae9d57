// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services of the programs: a module beside the program, opened at the first use.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "system/display/desktop_services.h"

#ifndef DESKTOP_SERVICES_MODULE_FROM_BIN
#error "DESKTOP_SERVICES_MODULE_FROM_BIN is defined by the build"
#endif

namespace {

struct TLoadedServices {
    const TDesktopServices* Services = nullptr;
    std::string Error;
};

// The module's place follows the program's own file, as the build and the install lay them out;
// nothing in the environment can point it elsewhere.
std::string ModulePath(std::string& error) {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "the program's own place cannot be read: " + failure.message();
        return {};
    }
    return (program.parent_path() / DESKTOP_SERVICES_MODULE_FROM_BIN).lexically_normal().string();
}

TLoadedServices Load() {
    TLoadedServices loaded;
    const std::string path = ModulePath(loaded.Error);
    if (path.empty()) {
        return loaded;
    }
    // Never closed: the deliveries it makes live as long as the program.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        loaded.Error = "the module " + path + " cannot be loaded: " + (reason ? reason : "");
        return loaded;
    }
    using TEntry = const TDesktopServices* (*)(int);
    const auto entry = reinterpret_cast<TEntry>(::dlsym(module, "backdrop_desktop_services"));
    loaded.Services = entry ? entry(kDesktopServicesInterface) : nullptr;
    if (loaded.Services == nullptr) {
        loaded.Error = "the module " + path + " is not one of this program's build";
    }
    return loaded;
}

}  // namespace

const TDesktopServices* DesktopServices(std::string& error) {
    static const TLoadedServices loaded = Load();
    error = loaded.Error;
    return loaded.Services;
}
