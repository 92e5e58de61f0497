#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (Debian 12).
# Uses sudo when not run as root. Does nothing when everything is already installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libpng-dev zlib1g-dev
  unifont console-data
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils imagemagick xfonts-base
  shellcheck clang-format
  libcairo2-dev libpango1.0-dev libxlsxwriter-dev fonts-wqy-microhei
  poppler-utils unzip lintian
  # The report test parses every XML part of the workbooks (xmllint) and works out the deviation
  # IQ (Python's statistics); bench/measure-report.sh reads the record with Python's csv.
  libxml2-utils python3
  # The real-window test of an input method: IBus with its pinyin engine, on a session bus.
  ibus ibus-libpinyin dbus-x11
)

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
