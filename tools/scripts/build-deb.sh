#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the game (debian/) and checks it with lintian: installs what
# is missing (the packaging tools and the build dependencies of debian/control), copies the
# tree to a temporary folder outside it (so no build output lands in it), runs
# dpkg-buildpackage -us -uc -b there (DEB_BUILD_OPTIONS as usual: nocheck skips the tests,
# parallel=N sets the jobs, else one per core), and runs lintian on the .changes and its
# packages, failing on any error or warning. The .deb, .changes and .buildinfo go into
# OUTDIR.
# Usage: tools/scripts/build-deb.sh [OUTDIR]   (default: build-deb/ in the source folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
out=${1:-$source_dir/build-deb}
source tools/scripts/install-packages.sh
install_missing_packages "${DEB_BUILD_PACKAGES[@]}"
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  echo "Installing the build dependencies of debian/control"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get build-dep -y -qq ./ >/dev/null
fi

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/$name-$upstream
mkdir "$copy"
# The tree as it is, without the version control and the build folders.
tar --exclude=./.git --exclude='./build*' --exclude=./out -cf - . | tar -C "$copy" -xf -

case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
export DEB_BUILD_OPTIONS
echo "== dpkg-buildpackage -us -uc -b ($name $version, DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)"
(cd "$copy" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log" >&2
  echo "FAIL: dpkg-buildpackage failed" >&2
  exit 1
}
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$work/build.log" || echo "(tests not run)"

arch=$(dpkg-architecture -q DEB_HOST_ARCH)
changes=$work/${name}_${version}_$arch.changes
mkdir -p "$out"
# The files the .changes lists (the packages, the .buildinfo), and the .changes itself.
files=$(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]\+ [^ ]\+ [^ ]\+ //p' "$changes")
for file in $files "$(basename "$changes")"; do
  cp "$work/$file" "$out/"
  echo "$out/$file"
done

echo "== lintian (errors and warnings fail; informational tags shown)"
lintian_status=0
# (Its temporary files go into the work folder, which is removed at the end.)
TMPDIR=$work lintian --display-info --fail-on error,warning "$changes" 2>&1 |
  grep -v '^running with root privileges is not recommended!$' || lintian_status=${PIPESTATUS[0]}
[ "$lintian_status" -eq 0 ] || { echo "FAIL: lintian finds errors or warnings" >&2; exit 1; }
# The tags that debian/*.lintian-overrides overrides, each with its reason. (Shown on their
# own: with --show-overrides an overridden warning would count for --fail-on.)
TMPDIR=$work lintian --show-overrides "$changes" 2>/dev/null | grep -E '^(O|N):' || true
