#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking nvscore use, and nothing
# else. Idempotent: packages already present are left alone. Run as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev                       # Qt Core, Gui and Widgets
  libsqlite3-dev                     # the database engine
  sqlite3                            # the demo's score listing and the benchmarks' databases
  mdbtools-dev mdbtools              # libmdb for the Access import; mdb-export checks it in tests
  libpugixml-dev libzip-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb                               # the tests' private X server (exam-client link, windows)
  liblnk-utils                       # lnkinfo reads the shortcut files back in tests
  fonts-wqy-microhei                 # Chinese texts in the windows
  qt6-translations-l10n              # Qt's own buttons in Chinese (qtbase_zh_CN.qm)
  clang-format-14                    # the sources' layout, checked by the test suite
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
