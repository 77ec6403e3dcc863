#!/bin/sh
# Sets up, builds and starts Tavorin. Without a display it starts under Xvfb.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a build/bin/tavorin "$@"
fi
exec build/bin/tavorin "$@"
