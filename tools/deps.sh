#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, when missing.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-mysql qt6-svg-dev qt6-serialport-dev
    libsodium-dev mariadb-server mariadb-client
    poppler-utils fonts-liberation2 fonts-dejavu-core
    zlib1g-dev libmariadb-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
    lintian dpkg-dev file galera-4 mariadb-backup socat openssl
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# A package's install must not start the system's database service.
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
