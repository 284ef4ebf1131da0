#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's version (CMakeLists.txt's project()) is the one every program says with
# --version and the one the manual pages' footers, the AppStream release list, NEWS.md and
# the Debian change log give as the latest, each with the same date where it has one.
# Usage: bash tests/dist/check_version.sh VERSION PROGRAM...   (from the source root)
set -euo pipefail
version=${1:?usage: check_version.sh VERSION PROGRAM...}
shift
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1 says '$2', not '$3'"
}

for program in "$@"; do
  expect "$(basename "$program") --version" "$("$program" --version)" \
         "$(basename "$program") $version"
done

# NEWS.md: "## 1.1.0 (2026-12-19)" first; its date is the release's date.
news=$(grep -m1 '^## ' NEWS.md)
[[ "$news" =~ ^##\ ([^ ]+)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]] ||
  { fail "NEWS.md's first heading '$news' is not '## VERSION (DATE)'"; news=; }
date=${BASH_REMATCH[2]:-}
expect "NEWS.md's first heading" "${BASH_REMATCH[1]:-}" "$version"

for page in dist/*.6; do
  footer=$(grep -m1 '^\.TH ' "$page")
  expect "$page's footer" "$footer" \
         ".TH $(basename "${page%.6}" | tr a-z- A-Z-) 6 \"$date\" \"Nakrulen $version\" \"Games\""
done

metainfo=(dist/*.metainfo.xml)
release=$(grep -m1 -o '<release version="[^"]*" date="[^"]*"' "${metainfo[0]}")
expect "${metainfo[0]}'s latest release" "$release" "<release version=\"$version\" date=\"$date\""

changelog=$(head -n 1 debian/changelog)
[[ "$changelog" == "nakrulen ($version-"[0-9]*") "* ]] ||
  fail "debian/changelog's latest entry '$changelog' is not of nakrulen $version"
trailer=$(grep -m1 '^ -- ' debian/changelog)
[ "$(date -u -d "${trailer##*>  }" +%F 2>/dev/null)" = "$date" ] ||
  fail "debian/changelog's latest entry is not of $date: $trailer"

[ "$failures" -eq 0 ] || exit 1
echo "every place says $version of $date"
