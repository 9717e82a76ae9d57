# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by ./run and ./test: the package check and the build. Source it; do not run it.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# What building and running need; what the tests need besides.
PROGRAM_PACKAGES="$ROOT/scripts/packages.txt"
TEST_PACKAGES="$ROOT/scripts/packages-test.txt"

# The packages of the given lists, one a line, comments and blanks left out.
wanted_packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$@"
}

package_installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == installed ]]
}

# Installs what the given lists (by default both) name and is missing, when root; otherwise
# prints the install line and fails.
ensure_packages() {
    local missing=() package lists=("$@")
    ((${#lists[@]} > 0)) || lists=("$PROGRAM_PACKAGES" "$TEST_PACKAGES")
    while read -r package; do
        package_installed "$package" || missing+=("$package")
    done < <(wanted_packages "${lists[@]}")
    ((${#missing[@]} == 0)) && return 0

    local install=(apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}")
    echo "Missing Debian packages: ${missing[*]}" >&2
    if [[ "$(id -u)" != 0 ]]; then
        echo "Install them as root, then run this again:" >&2
        echo "  apt-get update && DEBIAN_FRONTEND=noninteractive ${install[*]}" >&2
        return 1
    fi
    # Another install on this machine holds the package lock for a while: wait for it.
    apt-get -o DPkg::Lock::Timeout=900 update || return 1
    DEBIAN_FRONTEND=noninteractive "${install[@]}" || return 1
    for package in "${missing[@]}"; do
        if ! package_installed "$package"; then
            echo "Package $package is still not installed." >&2
            return 1
        fi
    done
}

# Warnings are errors in CI.
warnings_as_errors() {
    if [[ -n "${CI:-}" ]]; then echo ON; else echo OFF; fi
}

# Whether every package of a list is installed.
packages_installed() {
    local package
    while read -r package; do
        package_installed "$package" || return 1
    done < <(wanted_packages "$1")
}

# Configures build/: optimised with debug information, with the tests and benchmarks; with
# "programs", without them unless what they need is installed already (so that ./run needs only
# the programs' packages and a build that has the tests keeps them).
configure_build() {
    local tests=ON
    if [[ "${1:-}" == programs ]] && ! packages_installed "$TEST_PACKAGES"; then
        tests=OFF
    fi
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTS="$tests" -DBUILD_BENCHMARKS="$tests" \
        -DWARNINGS_AS_ERRORS="$(warnings_as_errors)"
}

run_tests() {
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$(nproc)" "${@:2}"
}

# Every test again in build-asan/, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# The install test is left out: it checks the installed tree, not the code.
run_sanitized_tests() {
    local asan="$ROOT/build-asan"
    cmake -S "$ROOT" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF \
        -DWARNINGS_AS_ERRORS="$(warnings_as_errors)"
    cmake --build "$asan" -j"$(nproc)"
    LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp" run_tests "$asan" -E '^install$'
}

# Builds the given targets ("all" for everything).
build_targets() {
    cmake --build "$BUILD" -j"$(nproc)" --target "$@"
}
