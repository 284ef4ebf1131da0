#!/usr/bin/env bash
# The browser build's tests: tools/web/build.sh builds build-web/, then every CP932 code is
# converted as the page converts it (Emscripten's C library and the generated table) and
# compared with CP932, the page's font is checked to hold every character the game draws
# (with the desktop's replay tool, built into NAKRULEN_DESKTOP_BUILD, default build/, where
# it is missing), and headless Chromium plays the page (browser_test.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/install-packages.sh
install_missing_packages "${GAME_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
tools/web/build.sh
node --no-experimental-fetch build-web/nakrulen-cp932-check.js >build-web/cp932_check.txt
python3 tools/web/cp932_gaps.py --check build-web/cp932_check.txt

desktop=${NAKRULEN_DESKTOP_BUILD:-build}
if [ ! -f "$desktop/CMakeCache.txt" ]; then
  cmake -S . -B "$desktop" -DCMAKE_BUILD_TYPE=Release -DNAKRULEN_TESTS=OFF \
        -DNAKRULEN_BENCH=OFF >/dev/null
fi
cmake --build "$desktop" --target nakrulen-replay -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
/usr/bin/python3 tests/web/font_covers.py build-web "$desktop/nakrulen-replay"

node tests/web/browser_test.mjs build-web --replay "$desktop/nakrulen-replay"
