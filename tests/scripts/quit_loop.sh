#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A short run of tools/scripts/quit-loop.sh: the real game ended each way a player can (EXIT
# in the dialog, START then Escape, START, F and Escape, --scale 9 then Escape), with and
# without a window manager, two starts of each; every one must exit 0 without an X error.
# The full loop (500 starts and more) is the script itself.
set -euo pipefail
build=$(cd "${1:?usage: quit_loop.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")/../.."
exec bash tools/scripts/quit-loop.sh "$build" 16 2
