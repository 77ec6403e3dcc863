#!/bin/sh
# Sets up, checks the formatting and the libraries' includes, builds with warnings as errors
# and runs every test offscreen.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/format-check.sh
scripts/check-layers.sh
scripts/build.sh -DTAVORIN_WARNINGS_AS_ERRORS=ON
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
