#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc from Debian's source packages:
# SDL2, SDL2_image (its own SVG reader, no outside image libraries), FreeType, SDL2_ttf and
# SQLite. Sound needs no library of its own: the game mixes its synthesised sounds on SDL's audio.
#
# The results are cached outside the clone, keyed by the emcc version, the source package
# versions and this script, so a second build takes seconds:
#   ${NIMBO_WEB_CACHE:-~/.cache/nimbo-web}/<key>/prefix
# The last line printed on standard output is that prefix; progress goes to standard error.
#
# Needs: emscripten, dpkg-dev and tcl (installed by scripts/install-deps.sh), and a deb-src line
# for Debian's archive, which this script adds when none is there.
set -euo pipefail

say() { echo "web-deps: $*" >&2; }
here="$(cd "$(dirname "$0")" && pwd)"
cache="${NIMBO_WEB_CACHE:-$HOME/.cache/nimbo-web}"
jobs="${JOBS:-$(nproc)}"
packages=(libsdl2 libsdl2-image freetype libsdl2-ttf sqlite3)

command -v emcc >/dev/null || { say "emcc not found; run scripts/install-deps.sh"; exit 1; }
# emcc's JavaScript optimiser needs Debian's node modules (acorn), which a node from elsewhere
# does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# 1. A deb-src line, so that apt knows the source packages.
src_list=/etc/apt/sources.list.d/nimbo-deb-src.sources
source_version() { apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -1; }
if [ -z "$(source_version libsdl2)" ]; then
  say "adding a deb-src line for Debian's archive ($src_list) and updating the package lists"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # The source lines use the same archive as the machine's own binary lines.
  archive="$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)"
  [ -n "$archive" ] || archive="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:[/][/]/) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null)"
  [ -n "$archive" ] || { say "apt names no Debian archive to take source packages from; add a deb-src line for it"; exit 1; }
  $SUDO tee "$src_list" >/dev/null <<EOF
Types: deb-src
URIs: $archive
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
fi

# 2. The cache key: emcc, every source version, this script.
versions=""
for p in "${packages[@]}"; do
  v="$(source_version "$p")"
  [ -n "$v" ] || { say "no source package $p known to apt"; exit 1; }
  versions+="$p=$v "
done
emcc_version="$(emcc -dumpversion)"
key="$(printf '%s %s' "$emcc_version" "$versions" | cat - "$0" | sha1sum | cut -c1-12)"
root="$cache/$key"
prefix="$root/prefix"
if [ -f "$prefix/.complete" ]; then
  say "libraries cached in $prefix"
  echo "$prefix"
  exit 0
fi

say "building the browser libraries with emcc $emcc_version (cold cache, a few minutes): $versions"
rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix"

# 3. Sources: download and unpack each package with Debian's patches applied.
(
  cd "$root/src"
  say "fetching sources: ${packages[*]}"
  apt-get source -qq "${packages[@]}" >/dev/null 2>"$root/src/apt.log" || { cat "$root/src/apt.log" >&2; exit 1; }
)
srcdir() { find "$root/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="-sUSE_SDL=0" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG")
build() {  # name, source dir, cmake options...
  local name=$1 dir=$2; shift 2
  say "building $name"
  emcmake cmake -S "$dir" -B "$root/build/$name" "${common[@]}" "$@" >"$root/build/$name.log" 2>&1 \
    && cmake --build "$root/build/$name" -j "$jobs" >>"$root/build/$name.log" 2>&1 \
    && cmake --install "$root/build/$name" >>"$root/build/$name.log" 2>&1 \
    || { tail -30 "$root/build/$name.log" >&2; say "$name failed; the whole log is $root/build/$name.log"; exit 1; }
}

# 4. The libraries, each with only what the game uses. -sUSE_SDL=0 keeps emcc from putting its
# own SDL 1 headers first on the include path. A configure step runs one check after another on
# one core, so independent libraries build side by side: SDL2 beside FreeType and SQLite, then the
# three SDL libraries together.
sdl2() { build SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF; }
freetype() {
  build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
sdl2_image() {
  build SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
sdl2_ttf() { build SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF; }
# SQLite: the amalgamation made by its own build (tclsh), compiled alone; the browser runs one
# thread and loads no extensions.
sqlite() {
  say "building SQLite"
  (
    cd "$root/build" && mkdir -p sqlite && cd sqlite
    "$(srcdir sqlite3)/configure" --disable-tcl --disable-readline >config.log 2>&1 &&
      make sqlite3.c >make.log 2>&1
  ) || { tail -30 "$root/build/sqlite/make.log" >&2; say "SQLite's amalgamation failed"; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$root/build/sqlite/sqlite3.c" -o "$root/build/sqlite/sqlite3.o"
  mkdir -p "$prefix/include" "$prefix/lib"
  emar rcs "$prefix/lib/libsqlite3.a" "$root/build/sqlite/sqlite3.o"
  cp "$root/build/sqlite/sqlite3.h" "$prefix/include/"
}
# Runs each named step in the background and fails when any of them failed.
side_by_side() {
  local pids=() failed=0
  for step in "$@"; do ( $step ) & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || { say "a library failed to build; see the message above"; exit 1; }
}
freetype_then_sqlite() { freetype && sqlite; }
side_by_side sdl2 freetype_then_sqlite
side_by_side sdl2_image sdl2_ttf

# 5. Keep only the result.
rm -rf "$root/src" "$root/build"
touch "$prefix/.complete"
say "libraries ready in $prefix"
echo "$prefix"
