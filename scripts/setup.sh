#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Nodrel.
# Quick and silent when everything is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6sql6-mysql
    qt6-qpa-plugins libgl-dev qt6-translations-l10n
    libsodium-dev
    mariadb-server mariadb-client
    fonts-dejavu-core
    xvfb xauth
    poppler-utils
    # the Debian package: cpack reads the program with file; the package test validates it
    file desktop-file-utils appstream lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Instalando: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
