#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every shell script of the tree passes shellcheck without a single finding (style and up),
# the files it sources followed. The scripts are the files git tracks (outside a git
# checkout, the files of the tree but the build folders) whose name ends in .sh or .bash or
# whose first line starts them with sh, bash, dash or ksh. A finding is fixed, or disabled
# where it is made with a comment that says why.
# Usage: bash tests/scripts/shellcheck.sh [BUILD_DIR]   (from anywhere; the build is not used)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/scripts/lib_xvfb.sh  # the scratch folder and fail; no display is needed
command -v shellcheck >/dev/null ||
  fail "no shellcheck; it is one of the TEST_PACKAGES of tools/scripts/install-packages.sh"

# The files of the tree, one a line.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else
    find . \( -name .git -o -path './build*' \) -prune -o -type f -print | sed 's|^\./||'
  fi
}

# Whether file $1 is a shell script, by its name or its first line.
is_shell_script() {
  case $1 in *.sh | *.bash) return 0 ;; esac
  local first
  first=$(head -c 200 "$1" | head -n 1 | tr -d '\0')
  [[ $first =~ ^'#!'[[:space:]]*[^[:space:]]*/(env[[:space:]]+)?(ba|da|k)?sh([[:space:]]|$) ]]
}

scripts=()
while IFS= read -r file; do
  if [ -f "$file" ] && is_shell_script "$file"; then scripts+=("$file"); fi
done < <(tree_files)

# Both ways of being found must work: by the first line alone, and by the name alone.
for expected in run-tests tests/scripts/lib_xvfb.sh; do
  [[ " ${scripts[*]} " == *" $expected "* ]] || fail "$expected was not taken for a shell script"
done

# The check can fail: a script with an unquoted expansion is a finding.
make_work
cat >"$work/unquoted.sh" <<'EOF'
#!/bin/sh
echo $1
EOF
if shellcheck -x "$work/unquoted.sh" >/dev/null 2>&1; then
  fail "shellcheck found nothing in a script with an unquoted expansion"
fi

echo "shellcheck over ${#scripts[@]} scripts"
if ! shellcheck -x "${scripts[@]}"; then
  fail "shellcheck's findings above"
fi
echo "shellcheck passed"
