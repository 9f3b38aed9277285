#!/bin/sh
# Installs the Debian packages the project needs (when missing), then configures and builds it.
# Sourced by run.sh and test.sh; BUILD_DIR may be set by the caller.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
BUILD_DIR=${BUILD_DIR:-"$ROOT/build"}
PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libmodbus-dev libssl-dev fonts-noto-cjk qt6-translations-l10n poppler-utils qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite mosquitto mosquitto-clients libmosquitto-dev protobuf-compiler libprotobuf-dev openssl xvfb xauth dbus at-spi2-core python3-pyatspi qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools python3"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# KRV_CMAKE_FLAGS: extra configure options (CI passes -DKRV_WERROR=ON).
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KRV_CMAKE_FLAGS:-} >/dev/null
cmake --build "$BUILD_DIR"
