#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: installs only what is missing, and runs `apt-get update` at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libtinyxml2-dev libpng-dev libfreetype-dev
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libgl1-mesa-dri mesa-utils
  librsvg2-dev librsvg2-bin libfontconfig-dev libvorbis-dev sox libsox-fmt-all vorbis-tools
  fonts-dejavu-core
  default-jdk-headless
  xvfb xauth imagemagick
  libx11-dev xdotool
  libsfml-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#packages[@]} packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "deps: missing packages: ${missing[*]}" >&2
  echo "deps: run with sudo (sudo make deps) to install them" >&2
  exit 1
fi

echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
