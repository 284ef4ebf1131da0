#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak: 200,000 steps of random play (long quiet stretches among them, in which the
# schedule fills the pool) with the game's invariants checked after every step; the same
# play run through nakrulen-replay and checked on its trace, step for step alike; a trace
# that breaks an invariant; and bad use of the tool.
# Usage: bash tests/scripts/soak.sh BUILD_DIR   (from the source root)
set -euo pipefail
build=$(cd "${1:?usage: soak.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh  # the scratch folder and fail; no display is needed
soak=$build/nakrulen-soak
replay=$build/nakrulen-replay
if [ ! -x "$soak" ] || [ ! -x "$replay" ]; then
  echo "build nakrulen-soak and nakrulen-replay first" >&2
  exit 2
fi

make_work

echo "-- 200000 steps, seed 1"
status=0
"$soak" --seed 1 --steps 200000 --dir . >"$work/soak.out" 2>"$work/soak.err" || status=$?
cat "$work/soak.out"
[ "$status" -eq 0 ] || { cat "$work/soak.err" >&2; fail "the soak failed (status $status)"; }
[ ! -s "$work/soak.err" ] || { cat "$work/soak.err" >&2; fail "the soak wrote to stderr"; }
grep -q "^nakrulen-soak: 200000 steps in .* no failure$" "$work/soak.out" || fail "no clean end"
full=$(sed -n 's/^  full pool (1024 active): \([0-9]*\) steps.*/\1/p' "$work/soak.out")
[ "${full:-0}" -gt 10000 ] || fail "only ${full:-0} steps with a full pool"
games=$(sed -n 's/^  games: \([0-9]*\) started.*/\1/p' "$work/soak.out")
[ "${games:-0}" -gt 10 ] || fail "only ${games:-0} games"

echo "-- 8000 steps, seed 7, through nakrulen-replay's trace"
"$soak" --seed 7 --steps 8000 --script "$work/seven.txt" --no-run >/dev/null
"$replay" --seed 7 --steps 8000 --input "$work/seven.txt" --dir . --trace - |
  "$soak" --check-trace - >"$work/trace.out"
"$soak" --seed 7 --steps 8000 --dir . >"$work/direct.out"
cat "$work/trace.out"
grep '^  ' "$work/trace.out" >"$work/trace.figures"
grep '^  ' "$work/direct.out" >"$work/direct.figures"
[ -s "$work/trace.figures" ] || fail "no figures from the trace"
diff "$work/direct.figures" "$work/trace.figures" ||
  fail "the soak and nakrulen-replay did not play the same game"

echo "-- traces that break an invariant or are not traces"
"$replay" --seed 7 --steps 600 --input "$work/seven.txt" --dir . --trace "$work/short.jsonl"
# case | change to the trace (sed) | expected on stderr
while IFS='|' read -r name change expected; do
  sed "$change" "$work/short.jsonl" >"$work/bad.jsonl"
  status=0
  "$soak" --check-trace "$work/bad.jsonl" >/dev/null 2>"$work/bad.err" || status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
  grep -qF -- "$expected" "$work/bad.err" || fail "$name: stderr was: $(cat "$work/bad.err")"
done <<'EOF'
health over the top|400s/"health":[0-9]*/"health":766/|FAILED at step 399: health 766 is outside 0..765
scroll past the right|401s/"scrollX":-*[0-9]*/"scrollX":5/|FAILED at step 400: scrollX 5 is outside -640..0
a fade of 300|100s/"fadeLevel":[0-9]*/"fadeLevel":300/|FAILED at step 99: fadeLevel 300
a scene 2|50s/"scene":0/"scene":2/|FAILED at step 49: scene 2 is outside 0..1
the submarine not finite|300s/"objects":\[\[0,0,\([0-9]\),0,\([0-9]*\),[^,]*,/"objects":[[0,0,\1,0,\2,null,/|FAILED at step 299: slot 0 (kind 0) x is not finite
a step lost|250d|FAILED at step 250: comes after step 248
a line of garbage|250s/.*/not json/|line 250 of the trace: not a JSON object
no start-up line|1d|line 1 of the trace: no start-up line first
EOF
: >"$work/empty.jsonl"
status=0
"$soak" --check-trace "$work/empty.jsonl" >/dev/null 2>"$work/bad.err" || status=$?
if [ "$status" -ne 1 ] || ! grep -q "the trace is empty" "$work/bad.err"; then
  fail "an empty trace passed"
fi

echo "-- bad use: one line and status 2"
while IFS='|' read -r arguments expected; do
  status=0
  # shellcheck disable=SC2086
  "$soak" $arguments >/dev/null 2>"$work/use.err" || status=$?
  [ "$status" -eq 2 ] || fail "'$arguments': status $status, not 2"
  [ "$(wc -l <"$work/use.err")" -eq 1 ] || fail "'$arguments': stderr was: $(cat "$work/use.err")"
  grep -qF -- "$expected" "$work/use.err" || fail "'$arguments': stderr was: $(cat "$work/use.err")"
done <<EOF
--steps|--steps needs N
--steps 0|--steps needs a whole number from 1 to 2147483647, not '0'
--steps -5|--steps needs a whole number
--steps 2147483648|--steps needs a whole number
--seed x|--seed needs a whole number from 0 to 4294967295, not 'x'
--bogus|unknown option '--bogus'
--no-run|--no-run needs --script FILE
--check-trace $work/missing.jsonl|cannot read the trace $work/missing.jsonl
--check-trace - --steps 5|--check-trace takes no other option
--script $work/missing/s.txt --no-run|cannot write the script $work/missing/s.txt
--steps 5 --dir $work/missing|cannot enter --dir $work/missing
EOF
echo "soak passed"
