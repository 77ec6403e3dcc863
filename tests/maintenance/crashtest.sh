#!/bin/bash
# Kills compaction, backup and restore with SIGKILL at random moments and checks after each kill
# that py.dat passes the integrity check and holds every comment saved before. Run by hand (not
# in CI) from the repository root after a build:
#   tests/maintenance/crashtest.sh [kills per command, default 40] [commands, default all three]
set -u
cd "$(dirname "$0")/../.."
driver=${DRIVER:-build/tests/maintenance_crashdriver}
kills=${1:-40}
commands=${2:-compact backup restore}
[ -x "$driver" ] || { echo "build first (scripts/build.sh -DTAVORIN_BUILD_PREVIEWS=ON): $driver is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$driver" seed "$work" || exit 1
cp "$work/py.dat" "$work/original.dat"
echo "py.dat: $(stat -c %s "$work/py.dat") bytes, 50 classes x 60 students"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# How long one round of a command takes here, start-up included.
measure() {
    local start pid
    rm -f "$work/out"
    start=$(now_ms)
    "$1" "$2" "$work" >"$work/out" 2>&1 &
    pid=$!
    until grep -qs '^done 1' "$work/out"; do sleep 0.01; done
    echo $(($(now_ms) - start))
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    cp "$work/original.dat" "$work/py.dat"
}

total=0
failed=0
for command in $commands; do
    bad=0 restored=0 completed=0 reports=0 leftovers=0
    round=$(measure "$driver" "$command")
    # Kills anywhere from start-up to the end of the second round.
    window=$((2 * round))
    echo "$command: one round takes ${round} ms; kills within ${window} ms of the start"
    for ((i = 1; i <= kills; i++)); do
        if [ "$command" = restore ]; then
            rm -f "$work/py.dat-journal"
            cp "$work/original.dat" "$work/py.dat"
        fi
        "$driver" "$command" "$work" >"$work/out" 2>&1 &
        pid=$!
        delay=$(((RANDOM * 32768 + RANDOM) % window))
        sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        total=$((total + 1))
        completed=$((completed + $(grep -c '^done' "$work/out")))
        reports=$((reports + $(grep -c '^message' "$work/out")))
        # What the kill left behind; the next command would clear it.
        if compgen -G "$work/*.part" >/dev/null || compgen -G "$work/*.tmp" >/dev/null; then
            leftovers=$((leftovers + 1))
            rm -f "$work"/*.part "$work"/*.tmp
        fi
        if verdict=$("$driver" check "$work"); then
            [ "$verdict" = "ok restored" ] && restored=$((restored + 1))
        else
            bad=$((bad + 1))
            echo "  $command kill $i: $verdict"
            cp "$work/original.dat" "$work/py.dat"
        fi
    done
    failed=$((failed + bad))
    echo "$command: $kills kills, $bad failed checks, $completed rounds completed before" \
        "the kills, $reports error messages, $leftovers kills left a temporary file" \
        "$([ "$command" = restore ] && echo "; py.dat restored after $restored kills")"
done
echo "total: $total kills, $failed failed checks"
[ "$failed" -eq 0 ]
