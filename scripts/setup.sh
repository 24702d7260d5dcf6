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
  qt6-webengine-dev                  # the demonstration player's web view (Ruffle for .swf)
  qt6-multimedia-dev                 # the demonstration player's video backend
  gstreamer1.0-plugins-good gstreamer1.0-libav  # video formats Qt Multimedia plays (webm, mp4, mkv)
  liblzma-dev zlib1g-dev             # reading the header of packed Flash movies
  ffmpeg                             # the player's tests make their video with it
  clang libclang-rt-14-dev           # the sanitizer build and the fuzz targets (make test-asan, make fuzz)
  qtkeychain-qt6-dev                 # the upload password in the desktop's secret store
  python3-spyne python3-zeep         # the score service's tests: a SOAP server and a client
  qt6-charts-dev qt6-svg-dev         # nvscore-batch: the report page's charts, drawn into SVG
  python3                            # scripts/make-room.py makes exam rooms for the tests
  slurm-wlm munge                    # the one-node Slurm cluster of the exam-centre test
  chromium                           # headless screenshots of the room's report page
  lintian desktop-file-utils appstream help2man  # the Debian package and its checks
  clang-format-14                    # the sources' layout, checked by the test suite
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# npm installs the Flash emulator; Debian's npm only where no npm is installed yet.
command -v npm >/dev/null 2>&1 || missing+=(npm)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Ruffle Flash emulator's web build, exactly the version and checksum of the lock file, into
# third_party/ruffle/node_modules (the build copies it beside the program). Runs as the calling
# user, not root, when called through sudo.
ruffle_dir="$(cd "$(dirname "$0")/../third_party/ruffle" && pwd)"
if [ ! -f "$ruffle_dir/node_modules/@ruffle-rs/ruffle/ruffle.js" ]; then
  echo "setup: installing Ruffle from npm"
  as_user=()
  if [ -n "${SUDO_USER:-}" ]; then as_user=(sudo -u "$SUDO_USER"); fi
  "${as_user[@]}" npm ci --prefix "$ruffle_dir" --ignore-scripts --no-audit --no-fund
fi
