#!/bin/sh
# Sets everything up on a fresh Debian 12 machine, starts the controller simulator on a
# pseudo-terminal and opens the configurator on it (the simulator is listed as COM1).
# Without a display it runs a short demonstration with krv740ctl against the simulator instead.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"
BIN="$BUILD_DIR/bin"

# ./run.sh --fleet: a broker of its own (127.0.0.1:${FLEET_PORT:-18830}), three simulated
# controllers, each its own simulator on TCP, and the Sparkplug edge node publishing them as
# group "demo", node "edge1".
if [ "${1:-}" = "--fleet" ]; then
    shift
    WORK=$(mktemp -d)
    PORT=${FLEET_PORT:-18830}
    MOSQUITTO=$(command -v mosquitto || echo /usr/sbin/mosquitto)
    printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$PORT" >"$WORK/mosquitto.conf"
    "$MOSQUITTO" -c "$WORK/mosquitto.conf" >"$WORK/broker.log" 2>&1 &
    BROKER_PID=$!
    PUB_PID=""
    SIM_PIDS=""
    fleet_cleanup() {
        [ -n "$PUB_PID" ] && kill "$PUB_PID" 2>/dev/null && wait "$PUB_PID" 2>/dev/null
        kill $SIM_PIDS "$BROKER_PID" 2>/dev/null || true
        rm -rf "$WORK"
    }
    trap fleet_cleanup EXIT INT TERM
    # Simulator N (1..3) takes its commands from the FIFO sim1.in ... and serves one station to two
# clients, the edge node and the program opening it from the fleet view.
    printf 'name,port,station\n' >"$WORK/sites.csv"
    N=0
    for SPEC in north-1:1 north-2:2:asm north-7:7:amf:21; do
        N=$((N + 1))
        NAME=${SPEC%%:*}
        STATION=${SPEC#*:}
        mkfifo "$WORK/sim$N.in"
        "$BIN/krv740-sim" --tcp 127.0.0.1:0 --tcp-clients 2 --no-pty --stations "$STATION" <"$WORK/sim$N.in" >"$WORK/sim$N.out" 2>&1 &
        SIM_PIDS="$SIM_PIDS $!"
        eval "exec $((N + 3))>\"\$WORK/sim\$N.in\""
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            grep -q '^device:' "$WORK/sim$N.out" && break
            sleep 0.3
        done
        TCP=$(sed -n 's/^tcp: //p' "$WORK/sim$N.out")
        [ -n "$TCP" ] || { echo "Simulator $N did not start:"; cat "$WORK/sim$N.out"; exit 1; }
        printf '%s,%s,%s\n' "$NAME" "$TCP" "${STATION%%:*}" >>"$WORK/sites.csv"
        echo "Simulator $N: $NAME, station ${STATION%%:*}, on $TCP"
    done
    "$BIN/krv740ctl" publish --inventory "$WORK/sites.csv" --broker "mqtt://127.0.0.1:$PORT" \
        --group demo --node edge1 --interval 1000 --net-allowance 0 "$@" &
    PUB_PID=$!
    echo "Broker mqtt://127.0.0.1:$PORT, edge node spBv1.0/demo/+/edge1."
    echo "Watch it:  mosquitto_sub -h 127.0.0.1 -p $PORT -t 'spBv1.0/#' -v"
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        # The program's fleet view ("Fleet…" on the setup page) connects to this broker and group.
        KRV740_FLEET_BROKER="mqtt://127.0.0.1:$PORT" KRV740_FLEET_GROUP=demo "$BIN/krv740" &
        echo "The configurator: log in, then Setup, Fleet... lists the three controllers."
    fi
    echo "Steer a simulator: type its commands here, e.g. 'alarm 24 on' (simulator 1), '2 silent on',"
    echo "'3 quit' (simulator 3 stops); Ctrl-D ends."
    while IFS= read -r line; do
        case "$line" in
        [123]\ *) printf '%s\n' "${line#? }" >&$((${line%% *} + 3)) ;;
        *) printf '%s\n' "$line" >&4 ;;
        esac
    done
    exit 0
fi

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
