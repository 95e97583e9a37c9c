#!/usr/bin/env bash
# Runs the plain suite and the ASan/UBSan suite a few rounds each beside a CPU load of twice the core count, and names
# every test that failed, with its round. A test that waits for a time instead of an event fails here. Not part of
# .ci/run: it takes several times as long and slows the whole machine.
#   scripts/stress-tests.sh [rounds]          (3 by default)
# NUVRA_STRESS_SUITES="plain address" picks the suites, NUVRA_TEST_JOBS how many test programs run at once (as many as
# there are cores by default, as in CI); the logs go to build/stress/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

rounds=${1:-3}
read -r -a suites <<<"${NUVRA_STRESS_SUITES:-plain address}"
test_jobs=${NUVRA_TEST_JOBS:-$(nproc)}
workers=$((2 * $(nproc)))
logs=build/stress
mkdir -p "$logs"

folder_of() { [ "$1" = plain ] && echo build || echo build-asan; }

# Built once, before the load starts.
for suite in "${suites[@]}"; do
    case $suite in
    plain) scripts/build.sh ;;
    address)
        scripts/setup.sh
        configure_sanitized build-asan address
        cmake --build build-asan --parallel "$(build_jobs)"
        ;;
    *)
        echo "stress-tests: unknown suite $suite (plain or address)" >&2
        exit 2
        ;;
    esac
done

load_pids=()
stop_load() {
    [ ${#load_pids[@]} -gt 0 ] || return 0
    kill "${load_pids[@]}" 2>/dev/null || true
    wait "${load_pids[@]}" 2>/dev/null || true
    load_pids=()
}
trap stop_load EXIT

start_load() {
    if ! command -v stress-ng >/dev/null; then
        local as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y \
            --no-install-recommends stress-ng >/dev/null 2>&1 || true
    fi

    if command -v stress-ng >/dev/null; then
        stress-ng --cpu "$workers" --quiet &
        load_pids+=($!)
        echo "stress-tests: load of $workers stress-ng CPU workers"
        return
    fi

    # Without stress-ng: compilers, over and over, on a file that keeps one busy for a while.
    local source=$logs/load.cpp
    printf '%s\n' '#include <map>' '#include <regex>' '#include <string>' \
        'std::map<std::string, std::regex> table() { return {{"a", std::regex("(a|b)*c")}}; }' >"$source"
    for _ in $(seq "$workers"); do
        (while :; do c++ -O2 -c -o /dev/null "$source"; done) >/dev/null 2>&1 &
        load_pids+=($!)
    done
    echo "stress-tests: load of $workers compilers in a loop"
}

start_load

failures=0
summary=()
for suite in "${suites[@]}"; do
    folder=$(folder_of "$suite")
    for round in $(seq "$rounds"); do
        log=$logs/$suite-$round.log
        start=$SECONDS
        ctest --test-dir "$folder" --output-on-failure --no-tests=error --parallel "$test_jobs" >"$log" 2>&1 || true
        took=$((SECONDS - start))

        # The failed tests by program. A program that failed without naming a test (a crash, a sanitizer's report, a
        # time-out) names the test it was running, or itself.
        mapfile -t failed < <(awk '
            match($0, /Test +#[0-9]+: [^ ]+/) { split(substr($0, RSTART, RLENGTH), part, ": "); program = part[2] }
            /^\[ RUN +\] / { running[program] = $4 }
            /^\[ +OK +\] / { delete running[program] }
            /^\[  FAILED  \] [^ ]+\.[^ ]+/ && !/listed below/ {
                seen[program ": " $4] = 1; named[program] = 1; delete running[program]
            }
            /^[ \t]*[0-9]+ - [^ ]+ \(/ { bad[$3] = $4 }
            END {
                for (entry in seen) print entry
                for (p in bad) if (!(p in named))
                    print p ": " (p in running ? running[p] " never finished " : "") bad[p]
            }' "$log" | sort)

        line="$suite round $round: ${#failed[@]} failed, $took s"
        echo "stress-tests: $line"
        summary+=("$line")
        for entry in "${failed[@]}"; do
            echo "stress-tests:   $suite round $round: $entry"
            summary+=("  $entry")
        done
        failures=$((failures + ${#failed[@]}))
    done
done

stop_load
echo
echo "stress-tests: $(uptime | sed 's/.*load average/load average/') at the end; logs in $logs/"
printf 'stress-tests: %s\n' "${summary[@]}"
echo "stress-tests: $failures failed in all"
[ "$failures" -eq 0 ]
