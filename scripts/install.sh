#!/usr/bin/env bash
# Builds the plug-in and installs it where VST3 hosts look.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/build.sh Nuvra_VST3
cmake --install build --prefix "$HOME/.vst3"
