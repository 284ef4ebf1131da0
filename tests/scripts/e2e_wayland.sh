#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game's end-to-end run (e2e_game.sh) once more on Wayland: SDL_VIDEODRIVER=wayland
# under Weston nested in the Xvfb, the keys sent by XTEST to Weston's window, the
# screenshots taken from the Xvfb under it.
set -euo pipefail
command -v weston >/dev/null || { echo "FAIL: no weston (a test package)" >&2; exit 1; }
NAKRULEN_E2E_WAYLAND=1 exec bash "$(dirname "$0")/e2e_game.sh" "$@"
