#!/usr/bin/env bash
# Installs every Debian package that building, running and testing nvscore needs.
# Idempotent: packages already present are left alone. Run as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6core5compat6-dev
  libsqlite3-dev sqlite3
  mdbtools mdbtools-dev
  libpugixml-dev libzip-dev libcurl4-openssl-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-utils xclip liblnk-utils attr
  fonts-wqy-microhei
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
