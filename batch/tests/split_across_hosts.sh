#!/usr/bin/env bash
# The catalogue split into three-line records and evaluated by two processes
# at once, as GNU parallel spreads a catalogue over hosts (--pipe -L3, one
# header kept), must give the rows of one whole run.
#
#   split_across_hosts.sh PROGRAM CATALOGUE
set -euo pipefail
program=$1
catalogue=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--from 2024-03-15T00:00Z --to 2024-03-16T00:00Z --step 10m --geodetic)

"$program" "${args[@]}" "$catalogue" >"$work/whole.csv"

if command -v parallel >/dev/null && parallel --version 2>/dev/null | grep -q 'GNU parallel'; then
    # Records of three lines, one set a job, two jobs at once; --keep-order
    # puts the jobs' output back in input order, and each job's header but
    # the first is dropped.
    parallel --pipe -L3 -N1 --keep-order -j2 "$program" "${args[@]}" - <"$catalogue" |
        awk 'NR == 1 || $0 !~ /^catalog_number,/' >"$work/split.csv"
else
    # Without GNU parallel: the same split done by hand, two processes at once.
    split -l 3 -d "$catalogue" "$work/part."
    pids=()
    for part in "$work"/part.*; do
        "$program" "${args[@]}" "$part" >"$part.csv" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    { head -n 1 "$work/part.00.csv"; for part in "$work"/part.*.csv; do tail -n +2 "$part"; done; } >"$work/split.csv"
fi

if ! cmp -s "$work/whole.csv" "$work/split.csv"; then
    echo "split run differs from the whole run:" >&2
    diff "$work/whole.csv" "$work/split.csv" | head -n 20 >&2
    exit 1
fi
echo "split run identical to the whole run ($(wc -l <"$work/whole.csv") lines)"
