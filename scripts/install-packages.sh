#!/usr/bin/env bash
# Installs the Debian packages the project needs (Debian 12):
#   install-packages.sh --run   what building the program and running it need (scripts/run.sh)
#   install-packages.sh         that and everything the tests and checks need besides
# Uses sudo when not run as root. Does nothing when everything is already installed.
set -euo pipefail

# Building and running: the compiler and CMake; SDL2 and libpng for the program; zlib, unifont
# and console-data for the data the build makes (the glyph store, the 8 x 14 character shapes);
# Cairo, Pango and libxlsxwriter for peklar-report, and the font it sets its texts in. The build
# defines every folder's test program beside its code, so configuring it needs GoogleTest's
# headers too (the test programs are built by the test command). xfonts-base has the X server's
# GB2312 fonts, with which the message boxes (the run directory's question, the launcher's
# messages) draw their Chinese.
run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  unifont console-data
  libcairo2-dev libpango1.0-dev libxlsxwriter-dev fonts-wqy-microhei
  libgtest-dev libgmock-dev
  xfonts-base
)

# The tests and checks: the benchmarks, the clang build of the fuzz targets, the real-window tests
# on Xvfb (and the input method's, IBus with its pinyin engine on a session bus), the pictures'
# checks, shellcheck and clang-format, the reports' PDF and workbook checks, the package's
# lintian.
test_packages=(
  git
  libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils imagemagick
  shellcheck clang-format
  poppler-utils unzip lintian
  # The report test parses every XML part of the workbooks (xmllint) and works out the deviation
  # IQ (Python's statistics); bench/measure-report.sh reads the record with Python's csv.
  libxml2-utils python3
  ibus ibus-libpinyin dbus-x11
)

packages=("${run_packages[@]}")
case "${1:-}" in
  --run) ;;
  "") packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
