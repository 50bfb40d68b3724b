#!/usr/bin/env bash
# Installs, from Debian 12's own packages, whatever the build, the tests and the
# benchmarks need and the machine lacks. Nothing is fetched outside apt.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl1-mesa-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libz80ex-dev poppler-utils z80dasm binutils-z80 pasmo
    xvfb xauth xdotool imagemagick x11-apps
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
else
    echo "install-deps: need root or sudo to install ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
