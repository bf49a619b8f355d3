#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run script need.
# Safe to run again: it only installs what is missing, so a warm run takes seconds.
set -euo pipefail

packages=(
  build-essential cmake ninja-build googletest libgtest-dev clang-format
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  zlib1g-dev libz-mingw-w64-dev libboost-dev nlohmann-json3-dev
  wine wine64
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick libx11-dev xclip
  git time zip unzip
  clang libclang-rt-14-dev libbenchmark-dev
  chromium nodejs
  fonts-ipafont-gothic fonts-wine locales
)

SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# apt's chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: failed: $*" >&2
    exit 1
  fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  # Our programs are 64-bit, so Wine needs no i386 architecture.
  quietly "${SUDO[@]}" apt-get update
  quietly "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from the Unix locale; ja_JP.UTF-8 gives code page 932.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "install-deps: generating ja_JP.UTF-8"
  if ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  quietly "${SUDO[@]}" locale-gen
fi

# The differential test, the end-to-end run and the measurements drive
# Chromium from Node through playwright-core, and the differential test
# builds pages from frameworks' shipped CSS (bootstrap, bulma), all pinned by
# tests/differential/package-lock.json. Debian's nodejs comes
# without npm; a Node that brings its own npm needs no second one.
if ! command -v npm >/dev/null 2>&1; then
  echo "install-deps: installing npm"
  quietly "${SUDO[@]}" apt-get update
  quietly "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
differential=$(cd "$(dirname "$0")/../tests/differential" && pwd)
# Again whenever the lock has changed since (a framework added or moved).
if [ ! -d "$differential/node_modules/playwright-core" ] ||
  [ "$differential/package-lock.json" -nt "$differential/node_modules/.package-lock.json" ]; then
  echo "install-deps: npm ci in tests/differential"
  quietly npm ci --prefix "$differential" --no-audit --no-fund
fi
# live-server, the live-reload server page makers use, which the measurements
# time beside the live view, pinned by tests/performance/live_server/package-lock.json.
live_server=$(cd "$(dirname "$0")/../tests/performance/live_server" && pwd)
if [ ! -d "$live_server/node_modules/live-server" ]; then
  echo "install-deps: npm ci in tests/performance/live_server"
  quietly npm ci --prefix "$live_server" --no-audit --no-fund
fi
