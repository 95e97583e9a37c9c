#!/usr/bin/env bash
# The temp folder of one run of the suite (ctest gives it to every test as TMPDIR): "start" makes it anew and empty,
# "check" fails, naming them, when the tests have left anything in it, and removes it either way. A folder of the
# run's own, so that what other programs leave in the system's temp folder at the same time does not count.
set -euo pipefail

action=${1:?start or check}
folder=${2:?the folder}

case "$action" in
start)
    rm -rf "$folder"
    mkdir -p "$folder"
    ;;
check)
    [ -d "$folder" ] || { echo "suite-temp: $folder is gone: a test removed the temp folder itself" >&2; exit 1; }
    left=$(find "$folder" -mindepth 1 -maxdepth 2 | sed "s|^$folder/||" | sort)
    rm -rf "$folder"
    if [ -n "$left" ]; then
        echo "suite-temp: the tests left these in the temp folder:" >&2
        echo "$left" >&2
        exit 1
    fi
    ;;
*)
    echo "suite-temp: start or check, not $action" >&2
    exit 2
    ;;
esac
