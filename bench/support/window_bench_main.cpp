// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of window benchmarks: one application object on the offscreen platform unless
// another is asked for, then every benchmark. A message box means the benchmark's setup is
// broken, so it ends the program rather than waiting for a click.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/run_benchmarks.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    application.SetMessageSink([](const TMessageRecord& message) {
        std::fprintf(stderr, "unexpected message box: %s\n", message.Text.c_str());
        std::exit(1);
    });
    return RunBenchmarks(argc, argv);
}
