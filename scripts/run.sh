#!/usr/bin/env bash
# scripts/run.sh: installs what the program needs (only what is missing), builds it (configuring
# only when the build folder is new; an unchanged tree builds nothing), and starts it on the demo
# settings. The demo database is created in the per-user data folder on first start by the program.
# The program then asks for a login (the demo users and passwords are in the README). Extra
# arguments go to the program (--user=boss, --database=..., ...). Set WMS_BUILD_DIR to build
# elsewhere than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
BUILD="${WMS_BUILD_DIR:-$ROOT/build}"

# Packages: asked of dpkg first, so a second run installs nothing and needs no network.
missing=()
for package in $(cat .ci/packages); do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWMS_BUILD_DESKTOP=ON
fi
cmake --build "$BUILD" -j"$(nproc)" --target outbound-desktop

cd "$BUILD"
PROGRAM=(./desktop/outbound-desktop --settings="$ROOT/host/demo-settings.toml" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No screen here (a server, a CI box): run on a virtual one so the program still starts.
  echo "No display found; starting on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "${PROGRAM[@]}"
fi
exec "${PROGRAM[@]}"
