#!/usr/bin/env bash
# Configures and builds the project into build/ (or $CADMORA_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CADMORA_BUILD_DIR:-$here/build}
type=${CADMORA_BUILD_TYPE:-RelWithDebInfo}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$build" -- -k 0
