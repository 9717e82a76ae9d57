// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/spawned_program.h"

// Programs started by turns to their ready marks, the one that goes first moving round from one
// iteration to the next, so that all see the same machine. The iteration's time is the one of
// `timed`; times[k] holds program k's time of every iteration, in nanoseconds.
inline bool StartByTurns(benchmark::State& state, const std::vector<TProgram>& programs,
                         std::vector<std::string>& environment, std::size_t timed,
                         std::vector<std::vector<double>>& times) {
    times.assign(programs.size(), {});
    std::size_t first = 0;
    for (auto _ : state) {
        std::vector<double> round(programs.size());
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (first + k) % programs.size();
            const std::optional<long long> time = TimeToReady(programs[which], environment);
            if (!time) {
                state.SkipWithError(("no ready mark from " + programs[which].Path).c_str());
                return false;
            }
            round[which] = static_cast<double>(*time);
        }
        first = (first + 1) % programs.size();
        for (std::size_t k = 0; k < programs.size(); ++k) {
            times[k].push_back(round[k]);
        }
        state.SetIterationTime(round[timed] / 1e9);
    }
    return true;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of a[i] / b[i]: each pair ran side by side, so the machine's drift cancels.
inline double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ratios.push_back(a[i] / b[i]);
    }
    return Median(ratios);
}
