#!/bin/sh
# Pictures of the main window in English, Chinese and the pseudo-language en_XA on several screens (logical size and
# scale factor), on the offscreen platform. Usage, after a build:
#   scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]
# Writes OUT_DIR/<screen>_<lang>_<page>.png (mimic, state, adjust, silent; noisy on 1024x640).
set -eu
out=${1:-shots}
build=${2:-build}
mkdir -p "$out"
cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
# name physical-width physical-height scale
for screen in "1024x640 1024 640 1" "1920x1080 1920 1080 1" "1080p-at-1.5 1920 1080 1.5" "1600x1000-at-2 1600 1000 2" \
              "2560x1440-at-2 2560 1440 2"; do
    set -- $screen
    printf '{"screens": [{"name": "s", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96}]}\n' "$2" "$3" \
        > "$cfg/$1.json"
    for lang in ${KRV740_SHOT_LANGS:-en zh en_XA}; do
        QT_QPA_PLATFORM="offscreen:configfile=$cfg/$1.json" QT_SCALE_FACTOR="$4" \
            "$build/bin/krv740-shots" --out "$out" --lang "$lang" --tag "$1"
        echo "$out/$1_${lang}_*.png"
    done
done
# The monitoring page over a network port with a bad CRC on every fourth answer, on the
# smallest screen: the strip names the fault, the banner stays away until the line falls silent.
for lang in en zh; do
    QT_QPA_PLATFORM="offscreen:configfile=$cfg/1024x640.json" "$build/bin/krv740-shots" --out "$out" --lang "$lang" \
        --tag 1024x640 --noisy
    echo "$out/1024x640_${lang}_noisy*.png"
done
# The editor's "Modified" view and its search with keys, on the small screens.
for screen in 1024x640 1080p-at-1.5 1600x1000-at-2; do
    case $screen in 1080p-at-1.5) scale=1.5 ;; 1600x1000-at-2) scale=2 ;; *) scale=1 ;; esac
    for lang in en zh; do
        QT_QPA_PLATFORM="offscreen:configfile=$cfg/$screen.json" QT_SCALE_FACTOR=$scale \
            "$build/bin/krv740-shots" --out "$out" --lang "$lang" --tag "$screen" --editor
        echo "$out/${screen}_${lang}_editor_*.png"
    done
done
# Pictures of the dialogs, the message boxes and every tab of the main window in both languages,
# and of the steps of the monitoring, live-data and end-to-end tests (they take pictures as they
# go when KRV740_SHOTS names a folder).
export KRV740_SHOTS="$out"
QT_QPA_PLATFORM=offscreen "$build/bin/shots_dialogs"
# The fleet view (sign-in and TLS row) at the larger scale factors as well.
for screen in "1080p-at-1.5 1.5" "2560x1440-at-2 2"; do
    set -- $screen
    QT_QPA_PLATFORM="offscreen:configfile=$cfg/$1.json" QT_SCALE_FACTOR="$2" "$build/bin/shots_dialogs" fleetWindow
done
QT_QPA_PLATFORM=offscreen "$build/bin/shots_mainwindow"
for t in tst_monitorpage tst_livedatawindows tst_endtoend; do
    QT_QPA_PLATFORM=offscreen "$build/bin/$t" >/dev/null
done
echo "$out/*.png"
