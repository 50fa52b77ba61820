#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test, when
# they are missing; with --package also those that build and check the Debian
# package. Quiet and quick when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make python3
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n qt6-wayland
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libfftw3-dev libpulse-dev libuchardet-dev
  espeak-ng python3-numpy sox libsox-fmt-mp3 lame
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
  gstreamer1.0-libav gstreamer1.0-alsa gstreamer1.0-pulseaudio gstreamer1.0-tools
  fonts-wqy-microhei
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libfontconfig-dev
  xvfb xauth xdotool libxdamage-dev libxext-dev
  desktop-file-utils appstream man-db shared-mime-info
  pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber dbus-daemon
)
[ "${1:-}" = "--package" ] && packages+=(dpkg-dev file lintian)

# The end-to-end test reads its LRC with a parser from the npm registry.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
