#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CADMORA_BUILD_DIR:-$here/build}
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 4)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
