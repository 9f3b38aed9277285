#!/bin/sh
# The accessibility walk (a11y_walk.py) in a private D-Bus session of its own.
# usage: run_a11y_walk.sh BIN_DIR [walk options]. Exit 77 (skipped) when a tool it needs is missing.
HERE=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $1"; exit 77; }
command -v dbus-run-session >/dev/null 2>&1 || skip "dbus-run-session is not installed (dbus)"
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (xvfb)"
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] \
    || skip "at-spi-bus-launcher is not installed (at-spi2-core)"
# The interpreter that has the AT-SPI bindings: the system's, whatever python3 comes first on PATH.
PYTHON=""
for p in /usr/bin/python3 python3; do
    if "$p" -c "import pyatspi" >/dev/null 2>&1; then PYTHON=$p; break; fi
done
[ -n "$PYTHON" ] || skip "python3-pyatspi is not installed"
exec dbus-run-session -- "$PYTHON" "$HERE/a11y_walk.py" "$@"
