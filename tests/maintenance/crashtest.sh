#!/bin/bash
# Kills compaction, backup and restore with SIGKILL at random moments and checks after each kill
# that py.dat passes the integrity check and holds every comment saved before. Run by hand (not
# in CI) from the repository root after a build:
#   tests/maintenance/crashtest.sh [kills per command, default 40]
set -u
cd "$(dirname "$0")/../.."
driver=${DRIVER:-build/tests/maintenance_crashdriver}
kills=${1:-40}
[ -x "$driver" ] || { echo "build first: $driver is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$driver" seed "$work" || exit 1
cp "$work/py.dat" "$work/original.dat"
echo "py.dat: $(stat -c %s "$work/py.dat") bytes, 50 classes x 60 students"

total=0
failed=0
for command in compact backup restore; do
    bad=0 restored=0 completed=0 reports=0 leftovers=0
    for ((i = 1; i <= kills; i++)); do
        if [ "$command" = restore ]; then
            rm -f "$work/py.dat-journal"
            cp "$work/original.dat" "$work/py.dat"
        fi
        "$driver" "$command" "$work" >"$work/out" 2>&1 &
        pid=$!
        # Anywhere from start-up to a few rounds of the command.
        sleep "$(printf '0.%03d' $((RANDOM % 900 + 20)))"
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        total=$((total + 1))
        completed=$((completed + $(grep -c '^done' "$work/out")))
        reports=$((reports + $(grep -c '^message' "$work/out")))
        if ls "$work"/*.part "$work"/*.tmp >/dev/null 2>&1; then
            leftovers=$((leftovers + 1))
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
    echo "$command: $kills kills, $bad failed checks, $completed commands completed before" \
        "the kills, $reports error messages, $leftovers kills left a temporary file" \
        "$([ "$command" = restore ] && echo ", py.dat restored after $restored kills")"
done
echo "total: $total kills, $failed failed checks"
[ "$failed" -eq 0 ]
