#!/usr/bin/env bash
# Installs the Debian packages Lagoona needs, only those that are missing.
# Sourced by scripts/play and scripts/test; safe to run again and again.
set -euo pipefail

LAGOONA_PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config clang-format
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgles-dev libegl-dev libegl-mesa0
  libgl1-mesa-dri rapidjson-dev libstb-dev libpugixml-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless xvfb xauth
  # fuzz targets (libFuzzer)
  clang libclang-rt-14-dev
  # asset pipeline
  librsvg2-bin python3 espeak-ng sox libsox-fmt-all abcmidi fluidsynth fluid-soundfont-gm
  vorbis-tools fonts-comic-neue glslang-tools
  # screenshots (scripts/screenshots)
  pngquant
)

lagoona_install_deps() {
  local missing=()
  for pkg in "${LAGOONA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "Packages: all ${#LAGOONA_PACKAGES[@]} are installed"
    return 0
  fi
  echo "Packages: installing ${#missing[@]} of ${#LAGOONA_PACKAGES[@]}: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  lagoona_install_deps
fi
