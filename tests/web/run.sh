#!/usr/bin/env bash
# The browser build's tests: tools/web/build.sh builds build-web/, then every CP932 code is
# converted as the page converts it (Emscripten's C library and the generated table) and
# compared with CP932, and headless Chromium plays the page (browser_test.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/install-packages.sh
install_missing_packages "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
tools/web/build.sh
node --no-experimental-fetch build-web/nakrulen-cp932-check.js >build-web/cp932_check.txt
python3 tools/web/cp932_gaps.py --check build-web/cp932_check.txt
node tests/web/browser_test.mjs build-web
