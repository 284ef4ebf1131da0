#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metadata as appstreamcli sees it offline: no error and no warning (its
# pedantic notes are shown, not held against it).
# Usage: bash tests/dist/validate_metainfo.sh FILE.metainfo.xml
set -uo pipefail
file=${1:?usage: validate_metainfo.sh FILE.metainfo.xml}
output=$(appstreamcli validate --no-net "$file" 2>&1)
status=$?
echo "$output"
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' <<<"$output"; then
  echo "FAIL: appstreamcli validate --no-net finds errors or warnings in $file" >&2
  exit 1
fi
