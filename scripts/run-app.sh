#!/usr/bin/env bash
# Installs the dependencies, builds the program and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CADMORA_BUILD_DIR:-$here/build}
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
exec "$build/bin/Cadmora" "$@"
