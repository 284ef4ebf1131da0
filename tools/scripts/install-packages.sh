# shellcheck shell=bash disable=SC2034  # the package lists are read where this is sourced
# SPDX-License-Identifier: MIT
# Installs the Debian packages given as arguments that are not installed yet.
# Sourced by ./play and ./run-tests; uses sudo when not run as root.
install_missing_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and playing the game needs.
# (libx11-dev: the game handles the X server's errors itself.)
GAME_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
               libx11-dev fonts-ipafont-gothic)
# What the tests need on top of that (openbox: the window and dialog tests run once more
# under a window manager; python3: its cp932 codec is what Shift-JIS texts are checked
# against; shellcheck: every shell script of the tree is checked with it; weston: the game
# on Wayland, nested in Xvfb; pulseaudio, pulseaudio-utils: the game heard through a real
# sound server).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb xauth xdotool x11-utils procps imagemagick sox desktop-file-utils
               appstream groff-base openbox python3 shellcheck weston pulseaudio
               pulseaudio-utils)
# What tools/scripts/build-deb.sh needs to build and check the Debian package (on top of the
# build dependencies that debian/control lists, which it installs with apt-get build-dep).
DEB_BUILD_PACKAGES=(build-essential dpkg-dev debhelper lintian)
# What tools/web/build.sh needs to build the browser build (it makes SDL2, SDL2_ttf and
# FreeType from their Debian sources, so apt-get source needs dpkg-dev; fonttools cuts the
# font down to the game's characters).
WEB_BUILD_PACKAGES=(emscripten dpkg-dev cmake make python3 fonts-ipafont-gothic fonttools)
# What the browser test needs on top of that: the browser (Node.js, which drives it, comes
# with emscripten).
WEB_TEST_PACKAGES=(chromium)
# What tools/scripts/cross-arm64.sh needs (./run-tests runs it): the cross compiler for 64-bit
# ARM (its C library, libc6-arm64-cross, comes with it) and qemu-user to run what it builds.
CROSS_PACKAGES=(g++-aarch64-linux-gnu qemu-user cmake make python3)
