#!/usr/bin/env bash
# The web build, sourced by ./play and ./test after tools/setup.sh:
#   endzone_web_install_packages   emscripten, Debian's node modules, chromium, the source packages
#   endzone_web_build DIR HOST     third-party libraries (cached), the game, and DIR/site/
# SDL2 and Bullet are built once from Debian's own source packages into a cache outside the tree,
# one folder per version and flags, so a second clone or a clean build-web/ reuses them.
set -euo pipefail

ENDZONE_WEB_PACKAGES=(emscripten node-acorn chromium dpkg-dev xz-utils)
ENDZONE_WEB_SDL2_VERSION=2.26.5
ENDZONE_WEB_BULLET_VERSION=3.24
# Flags every web object is built with (third-party too): they key the cache.
ENDZONE_WEB_CFLAGS="-O2"
ENDZONE_WEB_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/endzone/web"
# emscripten's JavaScript optimiser loads acorn; the first node on the path may not see Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

endzone_web_install_packages() {
  endzone_install_list "${ENDZONE_WEB_PACKAGES[@]}"
  # The browser tests' driver comes from npm; a node of another source may bring its own npm.
  command -v npm >/dev/null || endzone_install_list npm
  # `apt-get source` needs a deb-src entry for the archive the machine already uses.
  local src=/etc/apt/sources.list.d/endzone-src.sources
  if [ ! -e "$src" ] && ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "endzone's web build needs a deb-src entry for apt-get source (run ./play --web as root once)" >&2
      exit 1
    fi
    if [ -e /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$src"
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/endzone-src.list
    fi
    apt-get update -qq >&2
  fi
}

# endzone_web_source PACKAGE FOLDER: unpacks Debian's source package into FOLDER (once).
endzone_web_source() {
  local package=$1 folder=$2
  [ -d "$folder" ] && return 0
  local work
  work=$(mktemp -d "$ENDZONE_WEB_CACHE/src.XXXXXX")
  (cd "$work" && apt-get source -qq "$package" >&2)
  mv "$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$folder"
  rm -rf "$work"
}

endzone_web_flags_key() {
  printf '%s %s %s' "$1" "$ENDZONE_WEB_CFLAGS" "$(emcc --version | head -n 1)" | sha256sum | cut -c1-12
}

# endzone_web_library NAME PACKAGE VERSION "CMAKE OPTIONS" "TARGETS": builds Debian's source
# package with emcmake into $ENDZONE_WEB_CACHE/NAME-VERSION-KEY (once; the key hashes the options,
# flags and compiler), installed there by endzone_web_install_NAME SOURCE BUILD PREFIX. Sets
# ENDZONE_WEB_PREFIX to that folder.
endzone_web_library() {
  local name=$1 package=$2 version=$3 options=$4 targets=$5
  local prefix="$ENDZONE_WEB_CACHE/$name-$version-$(endzone_web_flags_key "$options")"
  ENDZONE_WEB_PREFIX=$prefix
  [ -e "$prefix/.done" ] && return 0
  local source="$ENDZONE_WEB_CACHE/src/$package-$version"
  endzone_web_source "$package" "$source"
  echo "Building $name $version for the web into $prefix" >&2
  rm -rf "$prefix" "$prefix.build"
  # shellcheck disable=SC2086
  emcmake cmake -S "$source" -B "$prefix.build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS_RELEASE=$ENDZONE_WEB_CFLAGS" "-DCMAKE_CXX_FLAGS_RELEASE=$ENDZONE_WEB_CFLAGS" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $options >&2
  # shellcheck disable=SC2086
  cmake --build "$prefix.build" --parallel "$(nproc)" ${targets:+--target $targets} >&2
  "endzone_web_install_$name" "$source" "$prefix.build" "$prefix"
  rm -rf "$prefix.build"
  touch "$prefix/.done"
}

# SDL2 with its emscripten backend, through its own CMake build (its autotools configure runs
# every check serially through emcc and takes four times as long).
endzone_web_install_sdl2() { cmake --install "$2" >&2; }

# Bullet's three libraries the game links, single precision, and their headers.
endzone_web_install_bullet() {
  local source=$1 build=$2 prefix=$3
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$build"/src/{LinearMath,BulletCollision,BulletDynamics}/*.a "$prefix/lib/"
  (cd "$source/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# The header-only libraries, each in a folder of its own: /usr/include itself holds the host's C
# library, which must never come before emscripten's.
endzone_web_headers() {
  ENDZONE_WEB_HEADERS="$ENDZONE_WEB_CACHE/headers"
  mkdir -p "$ENDZONE_WEB_HEADERS"
  local name
  for name in glm nlohmann stb; do
    [ -e "$ENDZONE_WEB_HEADERS/$name" ] || ln -s "/usr/include/$name" "$ENDZONE_WEB_HEADERS/$name"
  done
}

# endzone_web_build DIR HOST: builds the game for the web into DIR, the page into DIR/site/. HOST
# is a native build folder (configured by endzone_build) whose bake_sounds and bake_font make the
# sounds and the font atlas compiled into the game.
endzone_web_build() {
  local dir=$1 host=$2
  cmake --build "$host" --parallel "$(nproc)" --target bake_sounds bake_font >&2
  mkdir -p "$ENDZONE_WEB_CACHE/src"
  endzone_web_library sdl2 libsdl2 "$ENDZONE_WEB_SDL2_VERSION" \
    "-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF" ""
  local sdl2=$ENDZONE_WEB_PREFIX
  endzone_web_library bullet bullet "$ENDZONE_WEB_BULLET_VERSION" \
    "-DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF" \
    "LinearMath BulletCollision BulletDynamics"
  local bullet=$ENDZONE_WEB_PREFIX
  endzone_web_headers
  emcmake cmake -S "$ENDZONE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DENDZONE_WEB_SDL2="$sdl2" -DENDZONE_WEB_BULLET="$bullet" \
    -DENDZONE_WEB_HEADERS="$ENDZONE_WEB_HEADERS" "-DENDZONE_WEB_CFLAGS=$ENDZONE_WEB_CFLAGS" \
    -DENDZONE_SINGLE_THREADED=ON -DENDZONE_HOST_TOOLS="$host" >&2
  cmake --build "$dir" --parallel "$(nproc)" --target site >&2
}
