#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the games of the test suite and docs/demo.txt through two builds of nakrulen-replay
# and compares their traces (with every draw) byte for byte: the same game on every build.
#
#   tools/scripts/compare-replays.sh BUILD_DIR OTHER [REFERENCE]     (from the source root)
#
# BUILD_DIR is a desktop build: its nakrulen-soak writes the long game's input script, and
# its nakrulen-replay is the reference unless REFERENCE names another. OTHER and REFERENCE
# are command lines that start a nakrulen-replay, e.g.
#   "qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/nakrulen-replay"
#   "node build-web/nakrulen-replay.js"
# Prints a line per game and a total; exit status 0 when every trace is the same, 1 when one
# differs (the first differing line of each is printed), 2 for bad arguments.
set -euo pipefail
cd "$(dirname "$0")/../.."

[[ $# -ge 2 && $# -le 3 ]] || { echo "usage: $0 BUILD_DIR OTHER [REFERENCE]" >&2; exit 2; }
build=$1
read -r -a other <<<"$2"
read -r -a reference <<<"${3:-$build/nakrulen-replay}"
for tool in "$build/nakrulen-soak" "${reference[0]}"; do
  command -v "$tool" >/dev/null || { echo "compare-replays.sh: no $tool" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/nakrulen-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The suite's input scripts (tests/replay/replay_support.h, screenshot_test.cpp, soak.sh):
# start a game on the title's prompt; one volley; a fight that lets go at step 1000.
printf '103 Space\n104\n' >"$work/start.txt"
printf '103 Space\n104\n480 Z\n481\n' >"$work/volley.txt"
moves=("Right" "Up Left" "Left Down" "Right")
{ printf '103 Space\n104\n'
  for step in $(seq 160 4 996); do
    echo "$step ${moves[step / 90 % 4]}$( ((step % 8)) || echo ' Z')"
  done
  echo 1000
} >"$work/fight.txt"
"$build/nakrulen-soak" --seed 7 --steps 8000 --script "$work/soak.txt" --no-run >/dev/null

# name | input script | more arguments
games=(
  "demo|docs/demo.txt|"
  "title|$work/start.txt|--steps 160"
  "no keys|$work/start.txt|--steps 2000"
  "one volley|$work/volley.txt|--steps 2500"
  "fight, seed 1|$work/fight.txt|--steps 4000"
  "fight, seed 7|$work/fight.txt|--steps 3000 --seed 7"
  "fight, seed 8|$work/fight.txt|--steps 3000 --seed 8"
  "soak's game, seed 7|$work/soak.txt|--steps 8000 --seed 7"
)
failed=0
total=0
for game in "${games[@]}"; do
  IFS='|' read -r name script more <<<"$game"
  read -r -a more <<<"$more"
  args=(--dir . --input "$script" --draws "${more[@]}")
  "${reference[@]}" "${args[@]}" --trace "$work/reference.jsonl"
  "${other[@]}" "${args[@]}" --trace "$work/other.jsonl"
  steps=$(($(wc -l <"$work/reference.jsonl") - 1))
  if cmp -s "$work/reference.jsonl" "$work/other.jsonl"; then
    echo "same: $name, $steps steps"
    total=$((total + steps))
  else
    # cmp: "... differ: byte B, line L"; shown around the first byte that differs.
    read -r byte line < <(cmp "$work/reference.jsonl" "$work/other.jsonl" |
                          sed -n 's/.* byte \([0-9]*\), line \([0-9]*\)$/\1 \2/p')
    column=$((byte - $(head -n $((line - 1)) "$work/reference.jsonl" | wc -c)))
    from=$((column > 80 ? column - 80 : 1))
    echo "DIFFERENT: $name, from step $((line - 1)) on (trace line $line, column $column):"
    for side in reference other; do
      printf '  %-9s ...%s...\n' "$side:" "$(sed -n "${line}p" "$work/$side.jsonl" |
                                           cut -c"$from-$((column + 80))")"
    done
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "compare-replays.sh: the traces differ" >&2; exit 1; }
echo "every trace the same: ${#games[@]} games, $total steps"
