# Sourced by the build scripts.

# How many compilers may run at once: a JUCE or luabind source file can take well over a gigabyte to compile.
# NUVRA_JOBS sets it by hand.
build_jobs() {
    if [ -n "${NUVRA_JOBS:-}" ]; then
        echo "$NUVRA_JOBS"
        return
    fi
    awk -v cores="$(nproc)" '/MemTotal/ { n = int($2 / 1500000); print (n < 1 ? 1 : n < cores ? n : cores) }' /proc/meminfo
}

# Clones and worktrees of the project share ccache's results.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}

# A sanitized clang build in its own folder: configure_sanitized <folder> <address|thread>. Everything in it goes
# through ccache, not only the third-party code.
configure_sanitized() {
    CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVRA_SANITIZE="$2" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# Any report ends the program with a failure. Suppressions are for reports inside system libraries only.
sanitizer_suppressions=$(pwd)/scripts/sanitizers
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$sanitizer_suppressions/ubsan.supp
export LSAN_OPTIONS=suppressions=$sanitizer_suppressions/lsan.supp
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$sanitizer_suppressions/tsan.supp
