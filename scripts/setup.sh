#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need.
# Idempotent: when everything is already there it returns without touching apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-serialport-dev qt6-webengine-dev qt6-webchannel-dev qt6-pdf-dev
  qt6-qpa-plugins libgl-dev
  libssh-dev libcurl4-openssl-dev libzip-dev zlib1g-dev libjpeg-dev
  libssl-dev openssl  # the SMTP test server's STARTTLS and its certificate
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev  # only the reference of scripts/bench_replay.sh, never linked into the program
  libncurses-dev ncurses-term fonts-dejavu-core fonts-liberation2
  xdg-utils socat openssh-server
  clang libclang-rt-dev
)
# The screenshot scripts run the program on a virtual display and drive it like a user.
if [ "${1:-}" = "--screenshots" ]; then
  PACKAGES+=(xvfb xauth xdotool imagemagick)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
