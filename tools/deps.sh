#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev qt6-webengine-dev libgl-dev libx11-dev
      libcurl4-openssl-dev libsodium-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      python3-pyftpdlib xvfb xauth desktop-file-utils gtk-update-icon-cache passwd
      openbox libxtst-dev libxdamage-dev libxcb1-dev x11-utils
      clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
