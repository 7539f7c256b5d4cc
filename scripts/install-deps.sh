#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqt6sql6-sqlite libqt6svg6
  qt6-qpa-plugins libgl-dev libxkbcommon-dev libxcb1-dev libxcb-xfixes0-dev
  nlohmann-json3-dev libicu-dev libexpat1-dev
  ffmpeg sqlite3
  clang libclang-rt-14-dev
  xvfb xauth dbus-x11 dbus-daemon fonts-noto-color-emoji fonts-wqy-microhei xdotool trayer
  # Chinese in regular and bold: headings keep their weight.
  fonts-noto-cjk
  libsm-dev
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm ships with some nodejs builds and as its own package with Debian's.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Pinned artwork packages from the npm registry, one folder per resource tree.
here=$(cd "$(dirname "$0")/.." && pwd)
for lock in "$here"/toolkit/resource/assets/package-lock.json "$here"/app/resource/assets/package-lock.json; do
  [ -f "$lock" ] || continue
  dir=$(dirname "$lock")
  stamp="$dir/node_modules/.installed-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$lock" "$stamp"; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$lock" "$stamp"
  fi
done
