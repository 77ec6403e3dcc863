#!/bin/sh
# Sets up, builds what the program directory needs (no tests) and starts Tavorin. Without a
# display it starts under Xvfb.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target tavorin_program -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a build/bin/tavorin "$@"
fi
exec build/bin/tavorin "$@"
