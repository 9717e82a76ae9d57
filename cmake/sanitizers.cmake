# SPDX-License-Identifier: GPL-3.0-or-later
# Instrumented builds, each in a build directory of its own.
#
# SANITIZE=ON: every target with AddressSanitizer and UndefinedBehaviorSanitizer; any undefined
#   behaviour stops the program, so a test cannot pass over it.
# FUZZ=ON (clang only): the same, plus libFuzzer coverage for every library, and the fuzz targets
#   of fuzz/. fuzz/build_and_run.sh configures, builds and runs them.

option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

if(FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "FUZZ=ON needs clang (for example -DCMAKE_CXX_COMPILER=clang++-14); "
                      "this build uses ${CMAKE_CXX_COMPILER_ID}.")
endif()

if(SANITIZE OR FUZZ)
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${sanitizer_flags} -fno-omit-frame-pointer)
  add_link_options(${sanitizer_flags})
endif()

if(FUZZ)
  # Coverage for the code under test; each fuzz target links libFuzzer's own main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
