#!/bin/sh
# Sets everything up on a fresh Debian 12 machine, starts the controller simulator on a
# pseudo-terminal and opens the configurator on it (the simulator is listed as COM1).
# Without a display it runs a short demonstration with krv740ctl against the simulator instead.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"
BIN="$BUILD_DIR/bin"

SIM_OUT=$(mktemp)
SIM_IN=$(mktemp -u)
mkfifo "$SIM_IN"
"$BIN/krv740-sim" "$@" <"$SIM_IN" >"$SIM_OUT" 2>&1 &
SIM_PID=$!
exec 3>"$SIM_IN"   # keeps the simulator's command input open
cleanup() { kill "$SIM_PID" 2>/dev/null || true; rm -f "$SIM_OUT" "$SIM_IN"; }
trap cleanup EXIT INT TERM
for _ in 1 2 3 4 5 6 7 8 9 10; do
    grep -q '^device:' "$SIM_OUT" && break
    sleep 0.3
done
DEVICE=$(sed -n 's/^device: //p' "$SIM_OUT")
[ -n "$DEVICE" ] || { echo "The simulator did not start:"; cat "$SIM_OUT"; exit 1; }
echo "Simulated controller on $DEVICE"

if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    echo "Starting the configurator; the simulator is the first port (COM1)."
    "$BIN/krv740"
else
    echo "No display is available: running a short headless demonstration with krv740ctl instead."
    set -x
    "$BIN/krv740ctl" --port "$DEVICE" identify
    "$BIN/krv740ctl" --port "$DEVICE" command start || true
    "$BIN/krv740ctl" --port "$DEVICE" monitor --count 3 || true
    "$BIN/krv740ctl" --port "$DEVICE" read -o /tmp/krv740-demo.Krv || true
    "$BIN/krv740ctl" show /tmp/krv740-demo.Krv || true
fi
