#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Quick when everything is already there.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config mold
      qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc tdsodbc
      libqt6opengl6-dev
      libxlsxwriter-dev libquazip1-qt6-dev libfreexl-dev libsodium-dev libpq-dev
      postgresql fonts-noto-cjk poppler-utils zbar-tools xvfb xdotool libbenchmark-dev qt6-translations-l10n
      libicu-dev desktop-file-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
