#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build's tests: tools/web/build.sh builds build-web/, then every CP932 code is
# converted as the page converts it (Emscripten's C library and the generated table) and
# compared with CP932, the page's font is checked to hold every character the game draws
# (with the desktop's replay tool), and headless Chromium plays the page (browser_test.mjs).
# Then the
# browser's C library without the browser: nakrulen-replay and nakrulen-trig-probe built by
# Emscripten for Node.js into build-web-node/, whose traces of the suite's games and whose
# trigonometry must be the desktop build's bit for bit, and every compile of both browser
# builds has -ffp-contract=off.
#
#   tests/web/run.sh     the desktop build is build/ (NAKRULEN_DESKTOP_BUILD names another;
#                        made without tests when there is none)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/install-packages.sh
install_missing_packages "${GAME_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
tools/web/build.sh
node --no-experimental-fetch build-web/nakrulen-cp932-check.js >build-web/cp932_check.txt
python3 tools/web/cp932_gaps.py --check build-web/cp932_check.txt

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
desktop=${NAKRULEN_DESKTOP_BUILD:-build}
node=(node --no-experimental-fetch)
[ -f "$desktop/CMakeCache.txt" ] ||
  cmake -S . -B "$desktop" -DNAKRULEN_TESTS=OFF -DNAKRULEN_BENCH=OFF >/dev/null
cmake --build "$desktop" -j"$jobs" --target nakrulen-replay nakrulen-soak nakrulen-trig-probe
/usr/bin/python3 tests/web/font_covers.py build-web "$desktop/nakrulen-replay"
node tests/web/browser_test.mjs build-web --replay "$desktop/nakrulen-replay"

echo "== The browser's C library under Node.js against the desktop =="
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs  # as tools/web/build.sh has it

emcmake cmake -S . -B build-web-node -DCMAKE_BUILD_TYPE=Release -DNAKRULEN_SDL=OFF \
  -DNAKRULEN_TESTS=OFF -DNAKRULEN_BENCH=OFF -DNAKRULEN_WERROR=ON \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-web-node -j"$jobs" --target nakrulen-replay nakrulen-trig-probe
python3 tools/scripts/check_float_flags.py build-web
python3 tools/scripts/check_float_flags.py build-web-node
"$desktop/nakrulen-trig-probe" >build-web-node/trig-desktop.txt
"${node[@]}" build-web-node/nakrulen-trig-probe.js >build-web-node/trig-web.txt
python3 tools/web/compare_trig.py build-web-node/trig-desktop.txt build-web-node/trig-web.txt
tools/scripts/compare-replays.sh "$desktop" "${node[*]} build-web-node/nakrulen-replay.js"
