#!/usr/bin/env bash
# Sets the machine up and builds the given targets (all of them by default) in build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(build_jobs)" --target "${@:-all}"
