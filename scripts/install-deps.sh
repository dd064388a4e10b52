#!/usr/bin/env bash
# Installs every build, test and content-tool dependency of Lanternfall from Debian's packages.
# Safe to run again: apt-get skips what is already there. Needs root or sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils xvfb xauth
  openbox xdotool x11-apps x11-utils
  libfreetype-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev libwebp-dev libtiff-dev
  libmpg123-dev libogg-dev libvorbis-dev libopus-dev libopusfile-dev libfmt-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg
  googletest libgtest-dev libgmock-dev libxml2-utils
  clang clang-format libclang-rt-14-dev
  python3 python3-pil python3-numpy fonttools python3-fonttools lame sox mpg123
  fonts-dejavu-core
  desktop-file-utils appstream lintian
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
