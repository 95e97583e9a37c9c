#!/usr/bin/env bash
# Runs a command on a private X display with a window manager; JUCE's windows do not survive without one.
set -euo pipefail

state=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$state"' EXIT

wait_for() {
    for _ in $(seq 1200); do
        "$@" && return 0
        sleep 0.05
    done
    echo "with-display: gave up waiting for: $*" >&2
    return 1
}

has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The server picks a free display itself, so parallel runs cannot collide.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$state/display" >/dev/null 2>&1 &
pids+=($!)
wait_for test -s "$state/display"
export DISPLAY=":$(cat "$state/display")"

openbox >/dev/null 2>&1 &
pids+=($!)
wait_for has_window_manager

export JUCE_FONT_PATH=/usr/share/fonts/truetype/dejavu
"$@"
