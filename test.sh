#!/bin/sh
# Sets everything up on a fresh Debian 12 machine and runs the whole test suite.
set -e
ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/setup.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2
