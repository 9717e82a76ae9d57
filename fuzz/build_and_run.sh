#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each one for a bounded time,
# starting from its seeds in tests/fuzz_seeds/<target>/. Exits non-zero when a target finds a
# fault; the input that shows it is left in build-fuzz/findings/.
#
#   fuzz/build_and_run.sh [target ...]     (default: profile_fuzz pattern_fuzz)
#
# FUZZ_SECONDS  time per target (default 30)
# FUZZ_RUNS     most inputs per target, a second bound beside the time (default 1000000)
# FUZZ_JOBS     parallel fuzzing processes per target (default 1; more uses libFuzzer's -fork)
# FUZZ_BUILD    build directory (default build-fuzz at the root)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${FUZZ_BUILD:-$ROOT/build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-30}"
RUNS_EACH="${FUZZ_RUNS:-1000000}"
JOBS="${FUZZ_JOBS:-1}"
if (($# > 0)); then
    TARGETS=("$@")
else
    TARGETS=(profile_fuzz pattern_fuzz)
fi

CXX="$(command -v clang++-14 || command -v clang++ || true)"
if [[ -z "$CXX" ]]; then
    echo "fuzz: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi

mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX" \
    -DFUZZ=ON -DBUILD_BENCHMARKS=OFF >"$BUILD/configure.log" 2>&1 ||
    { cat "$BUILD/configure.log" >&2; exit 1; }
cmake --build "$BUILD" --target "${TARGETS[@]}" -j"$(nproc)"

status=0
for target in "${TARGETS[@]}"; do
    corpus="$BUILD/corpus/$target"
    findings="$BUILD/findings"
    log="$BUILD/$target.log"
    mkdir -p "$corpus" "$findings"
    options=(-max_total_time="$SECONDS_EACH" -runs="$RUNS_EACH" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/$target-")
    [[ -f "$ROOT/fuzz/$target.dict" ]] && options+=(-dict="$ROOT/fuzz/$target.dict")
    [[ "$target" == profile_fuzz ]] && options+=(-max_len=4096)
    ((JOBS > 1)) && options+=(-fork="$JOBS")

    # New inputs go to the working corpus in the build directory; the seeds stay as they are.
    if "$BUILD/bin/$target" "${options[@]}" "$corpus" "$ROOT/tests/fuzz_seeds/$target" \
        >"$log" 2>&1; then
        outcome="no finding"
    else
        outcome="FINDING (see $log and $findings/)"
        status=1
        grep -A4 -E "INVARIANT BROKEN|ERROR: |runtime error" "$log" | head -40 >&2 || true
    fi
    executed="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' |
        tail -1 || true)"
    if [[ -z "$executed" ]]; then  # -fork prints no final stats: its last status line counts
        executed="$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)"
    fi
    echo "fuzz: $target: ${executed:-?} inputs in at most ${SECONDS_EACH}s," \
        "corpus $(find "$corpus" -type f | wc -l) files: $outcome"
done
exit "$status"
