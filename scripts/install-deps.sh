#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run its demo (as root).
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libgl1-mesa-dev qt6-qpa-plugins qt6-translations-l10n
    firebird3.0-server firebird3.0-utils firebird-dev
    libcurl4-openssl-dev libgmime-3.0-dev libpugixml-dev libssl-dev libxlsxwriter-dev
    libgtest-dev libgmock-dev googletest
    xvfb xauth xdotool fonts-dejavu-core
    python3 python3-aiosmtpd python3-openpyxl python3-cryptography python3-icalendar khal
    dpkg-dev file lintian systemd clang-format
)
# Installed without their recommendations: the office suite's would pull in a desktop.
light=(
    libreoffice-writer-nogui
)
missing=()
for p in "${packages[@]}" "${light[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${packages[@]}"
    apt-get install -y --no-install-recommends "${light[@]}"
fi
