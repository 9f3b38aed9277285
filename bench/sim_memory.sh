#!/bin/sh
# The simulator's memory under fast polling: krv740-sim on a pseudo-terminal, polled by
# `krv740ctl monitor --interval 50` (a poll every 50 ms, as fast as the monitor goes), for
# MINUTES minutes. Prints the simulator's resident memory (VmRSS) at the start and every
# STEP minutes, its growth, and the polls made.
#
#   bench/sim_memory.sh [BUILD_DIR] [MINUTES] [STEP]        (defaults: build 30 10)
set -eu
build=${1:-build}
minutes=${2:-30}
step=${3:-10}
bin=$build/bin
work=$(mktemp -d)
sim_pid=
mon_pid=
cleanup() {
    [ -n "$mon_pid" ] && kill "$mon_pid" 2>/dev/null || true
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    sleep 1
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

"$bin/krv740-sim" --no-stdin --no-advertise >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
    grep -q '^device:' "$work/sim.out" && break
    sleep 0.1
done
device=$(sed -n 's/^device: //p' "$work/sim.out")
[ -n "$device" ] || { echo "the simulator printed no device" >&2; exit 1; }

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$sim_pid/status"; }

mkfifo "$work/cycles"
wc -l <"$work/cycles" >"$work/polls" &
count_pid=$!
nice -n 5 "$bin/krv740ctl" --port "$device" monitor --interval 50 --json >"$work/cycles" 2>/dev/null &
mon_pid=$!
sleep 5 # the first polls: the simulator's buffers and the set's start-up are in place
start=$(rss)
echo "simulator RSS at start: ${start} kB (polled every 50 ms over $device)"
elapsed=0
while [ "$elapsed" -lt "$minutes" ]; do
    sleep $((step * 60))
    elapsed=$((elapsed + step))
    now=$(rss)
    echo "after ${elapsed} min: ${now} kB (growth $((now - start)) kB)"
done
kill "$mon_pid" 2>/dev/null || true
wait "$mon_pid" 2>/dev/null || true
mon_pid=
wait "$count_pid" 2>/dev/null || true
polls=$(cat "$work/polls" 2>/dev/null || echo 0)
echo "polls answered: $polls in ${minutes} min ($(awk -v p="$polls" -v m="$minutes" 'BEGIN { printf "%.1f", p / (m * 60) }') a second)"
