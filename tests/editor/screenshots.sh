#!/bin/bash
# Screenshots of the main window under Xvfb, one per theme and working mode:
#   scripts/build.sh -DTAVORIN_BUILD_PREVIEWS=ON
#   xvfb-run -a -s "-screen 0 1280x800x24" tests/editor/screenshots.sh BUILD_DIR OUT_DIR
set -eu
build=${1:-build}
out=${2:-/tmp/tavorin-shots}
mkdir -p "$out"
for theme in "OfficeXP Style A" "Stripes Style B" "Default" "Office11 Adaptive"; do
    for mode in 0 1; do
        "$build/tests/tavorin_mainform_preview" "$theme" "$mode" >/dev/null 2>&1 &
        pid=$!
        sleep 3
        import -window root "$out/$(echo "$theme" | tr ' ' '_')-mode$mode.png"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
done
