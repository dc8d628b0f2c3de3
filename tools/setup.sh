#!/usr/bin/env bash
# Shared by ./play and ./test: installs the Debian packages the build needs, then configures and
# builds one build folder with every core. Sourced, not run: the caller picks the folder and flags.
set -euo pipefail

ENDZONE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

endzone_install_packages() { endzone_install_list "${ENDZONE_PACKAGES[@]}"; }

# endzone_install_list PACKAGE...: installs those of the Debian packages that are missing.
# Everything here and in endzone_build reports on stderr: stdout is the game's (--events).
endzone_install_list() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "endzone needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# endzone_build DIR [--target "T..."] [cmake args...]: every target unless some are named.
endzone_build() {
  local dir=$1
  shift
  local target=()
  if [ "${1:-}" = --target ]; then
    # shellcheck disable=SC2206
    target=(--target $2)  # one or more names, space-separated
    shift 2
  fi
  cmake -S "$ENDZONE_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" "${target[@]}" >&2
}
