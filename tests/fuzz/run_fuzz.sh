#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from a copy of its seed corpus.
# Usage: run_fuzz.sh <directory of the fuzz targets> <seconds per target>
set -euo pipefail
targets=$(realpath "$1")
seconds=$2
corpus=$(cd "$(dirname "$0")/corpus" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "$targets"/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name"
    cp -r "$corpus/$name/." "$work/$name/" 2>/dev/null || true
    # The target's own output is kept for the failure; the summary line is enough otherwise.
    if ! (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$work/$name" >"$work/$name.log" 2>&1); then
        tail -n 40 "$work/$name.log"
        echo "fuzz $name: FAILED"
        exit 1
    fi
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/$name.log")"
done
