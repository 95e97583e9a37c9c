#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them; any report fails.
#   scripts/sanitize.sh [address] [thread]     (both by default)
# address: AddressSanitizer, its leak checks and UndefinedBehaviorSanitizer over the whole suite, in build-asan/
#          (the same build carries the fuzz targets, see scripts/fuzz.sh).
# thread:  ThreadSanitizer over the suites whose code crosses threads, in build-tsan/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

scripts/setup.sh

jobs=$(build_jobs)

# The suites whose code runs on more than one thread: MIDI input, the panel's routing, the plug-in and its host, the
# Lua hooks and the scripts' threads, the manager, the shared queues.
threaded_suites=(nuvra_midi_tests nuvra_alsa_tests nuvra_panel_tests nuvra_plugin_tests nuvra_host_tests
    nuvra_lua_tests nuvra_lua_bindings_tests nuvra_manager_tests nuvra_shared_tests)

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(address thread)
for kind in "${kinds[@]}"; do
    case $kind in
    address)
        configure_sanitized build-asan address
        cmake --build build-asan --parallel "$jobs"
        ctest --test-dir build-asan --output-on-failure --no-tests=error --parallel "$(nproc)"
        ;;
    thread)
        configure_sanitized build-tsan thread
        cmake --build build-tsan --parallel "$jobs" --target "${threaded_suites[@]}"
        ctest --test-dir build-tsan --output-on-failure --no-tests=error --parallel "$(nproc)" \
            --tests-regex "^($(IFS='|'; echo "${threaded_suites[*]}"))\$"
        ;;
    *)
        echo "sanitize.sh: unknown sanitizer $kind (address or thread)" >&2
        exit 2
        ;;
    esac
done
