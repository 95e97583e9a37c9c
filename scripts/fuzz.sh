#!/usr/bin/env bash
# Runs every fuzz target for a bounded time with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
#   scripts/fuzz.sh [target...]      (all by default; NUVRA_FUZZ_SECONDS sets the time per target, 25 by default)
# Each starts from the seeds that the test suite writes and from the inputs that once broke it. A crash, a hang, a
# leak or a sanitizer report fails, and its input is copied to tests/fuzz/regressions/<target>/: mend the decoder,
# then commit the input, so that the suite replays it from then on.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

scripts/setup.sh

seconds=${NUVRA_FUZZ_SECONDS:-25}
build=build-asan
work=$build/fuzz

configure_sanitized "$build" address
cmake --build "$build" --parallel "$(build_jobs)" --target nuvra_fuzz nuvra_fuzz_tests
if [ ! -x "$build/tests/nuvra_fuzz" ]; then
    echo "fuzz.sh: the fuzz program was not built; it needs clang and libclang-rt-14-dev" >&2
    exit 1
fi

# The seeds come from the project's own writers.
scripts/with-display.sh "$build/tests/nuvra_fuzz_tests" --gtest_filter='FuzzSeeds.*' --gtest_brief=1 >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(ls "$build/tests/fuzz-seeds")
fi

fuzz_one() {
    local target=$1 dir=$work/$1 regressions=tests/fuzz/regressions/$1
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    local corpora=("$dir/corpus" "$build/tests/fuzz-seeds/$target")
    [ -d "$regressions" ] && corpora+=("$regressions")

    # A leak check after every input that leaves memory behind (the framework pools each new name) would cut the
    # runs a hundredfold; the sanitized suite replays the seeds and regressions with leak checks instead.
    local status=0 start=$SECONDS
    NUVRA_FUZZ_TARGET=$target scripts/with-display.sh "$build/tests/nuvra_fuzz" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -detect_leaks=0 -close_fd_mask=3 \
        -print_final_stats=1 -artifact_prefix="$dir/" "${corpora[@]}" >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
    echo $((SECONDS - start)) >"$dir/seconds"
}

# One process for each target, as many at once as there are cores.
running=0
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-22s %12s %10s  %s\n' target executions seconds result
for target in "${targets[@]}"; do
    dir=$work/$target
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    took=$(cat "$dir/seconds")
    if [ "$(cat "$dir/status")" = 0 ]; then
        result=ok
    else
        result=FAILED
        failed=1
        mkdir -p "tests/fuzz/regressions/$target"
        for input in "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-* "$dir"/slow-unit-*; do
            [ -e "$input" ] && cp "$input" "tests/fuzz/regressions/$target/"
        done
    fi
    printf '%-22s %12s %10s  %s\n' "$target" "${runs:-?}" "${took:-?}" "$result"
done

if [ "$failed" -ne 0 ]; then
    echo "fuzz.sh: a target failed; its log is in $work/<target>/log, and its input is now in tests/fuzz/regressions/" >&2
    exit 1
fi
