#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser into build-web/ (nakrulen.html, .js, .wasm, .data).
#
#   tools/web/build.sh
#
# It installs what is missing (Debian's emscripten and the rest of WEB_BUILD_PACKAGES, and a
# deb-src entry made from the machine's own package source when there is none), fetches the
# Debian sources of SDL2, SDL2_ttf and FreeType with `apt-get source`, and builds them once
# as static WebAssembly libraries into a cache folder that is kept across runs:
#
#   NAKRULEN_WEB_CACHE   the cache (default ${XDG_CACHE_HOME:-$HOME/.cache}/nakrulen-web)
#   NAKRULEN_WEB_JOBS    parallel build jobs (default: the cores, at most 8)
#
# Nothing comes from anywhere but Debian: none of Emscripten's own ports (they download).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/scripts/install-packages.sh

cache=${NAKRULEN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nakrulen-web}
jobs=${NAKRULEN_WEB_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

say() { echo "== $* =="; }

# Debian's emscripten runs its JavaScript tools with node and finds their modules (acorn)
# where Debian puts them, which a Node.js from elsewhere does not look at by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# A deb-src twin of every Debian package source, so that apt-get source finds the sources of
# exactly the packages this machine installs.
ensure_deb_src() {
  if grep -Eqs '^[[:space:]]*(Types:.*deb-src|deb-src[[:space:]])' \
       /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    return 0
  fi
  say "Adding deb-src entries made from the existing package sources"
  local file made=0
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed -n '/^Types:/s/.*/Types: deb-src/;p' "$file" |
      "${as_root[@]}" tee "/etc/apt/sources.list.d/nakrulen-src-$(basename "$file")" >/dev/null
    made=1
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    grep -q '^deb[[:space:]]' "$file" || continue
    sed -n 's/^deb[[:space:]]/deb-src /p' "$file" |
      "${as_root[@]}" tee "/etc/apt/sources.list.d/nakrulen-src-$(basename "$file")" >/dev/null
    made=1
  done
  if [ "$made" -eq 0 ]; then
    echo "build.sh: no apt package source found to make a deb-src entry from" >&2
    exit 1
  fi
  "${as_root[@]}" apt-get update -qq
}

# The version apt-get source would fetch for a source package.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# Fetches a Debian source package into the cache (once) and prints its folder.
fetch_source() {
  local package=$1 version=$2
  local dir="$cache/src/$package-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    (cd "$dir.tmp" && apt-get source -qq --only-source "$package=$version" >/dev/null 2>apt.log) ||
      { cat "$dir.tmp/apt.log" >&2; exit 1; }
    local unpacked
    unpacked=$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Builds one library with emcmake cmake into the prefix, unless the same source version was
# built there before with the same settings and against the same builds of the libraries it
# uses (USES: packages built before it, whose stamps go into its own, so that a Debian update
# of one of them rebuilds it too).
build_library() {  # build_library PACKAGE "USES" CMAKE_OPTIONS...
  local package=$1 uses=$2
  shift 2
  local version
  version=$(source_version "$package")
  [ -n "$version" ] || { echo "build.sh: apt knows no source package $package" >&2; exit 1; }
  local stamp="$prefix/.built-$package"
  local wanted used
  wanted="$version $* $(emcc --version | head -n 1)"
  for used in $uses; do
    wanted+=" | against $used $(cat "$prefix/.built-$used")"
  done
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "$package $version: cached"
    return 0
  fi
  say "Building $package $version for WebAssembly"
  local src
  src=$(fetch_source "$package" "$version")
  local build="$cache/build/$package"
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j"$jobs" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  echo "$wanted" >"$stamp"
}

install_missing_packages "${WEB_BUILD_PACKAGES[@]}"
ensure_deb_src
prefix="$cache/prefix"
mkdir -p "$cache/src" "$cache/build" "$prefix"

started=$(date +%s)
build_library freetype "" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_library libsdl2 "" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build_library libsdl2-ttf "freetype libsdl2" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
echo "libraries ready in $(( $(date +%s) - started )) s ($prefix)"

say "Building the game into build-web/"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DNAKRULEN_WEB_PREFIX="$prefix" \
  -DNAKRULEN_TESTS=OFF -DNAKRULEN_BENCH=OFF >/dev/null
cmake --build build-web -j"$jobs"
echo "Built build-web/nakrulen.html; play it with: python3 -m http.server -d build-web"
