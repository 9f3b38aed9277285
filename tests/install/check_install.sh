#!/bin/sh
# Installs the build into a temporary DESTDIR and compares the installed files with the list;
# then checks the desktop entry, the manual pages and that the installed programs run.
# usage: check_install.sh BUILD_DIR EXPECTED_LIST
set -eu
build=$1
expected=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
(cd "$dest" && find . -type f -o -type l | sed 's|^\.||' | LC_ALL=C sort) >"$dest.list"
trap 'rm -rf "$dest" "$dest.list"' EXIT
if ! LC_ALL=C sort "$expected" | diff -u - "$dest.list"; then
    echo "FAIL: installed files differ from $expected (- expected, + installed)"
    exit 1
fi

desktop="$dest/usr/share/applications/krv740.desktop"
for key in 'Name=KRV740 Configurator' 'Name\[zh_CN\]=' 'Comment=' 'Comment\[zh_CN\]=' 'Exec=krv740$' 'Icon=krv740$' 'Type=Application'; do
    grep -q "^$key" "$desktop" || { echo "FAIL: desktop entry lacks $key"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

for page in krv740 krv740ctl krv740-sim; do
    gzip -dc "$dest/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH $(echo $page | tr a-z A-Z) 1" \
        || { echo "FAIL: manual page $page"; exit 1; }
done
bash -n "$dest/usr/share/bash-completion/completions/krv740ctl"

for program in krv740 krv740ctl krv740-sim; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$dest/usr/bin/$program" --version)
    case $out in
        "$program "[0-9]*) ;;
        *) echo "FAIL: $program --version said: $out"; exit 1 ;;
    esac
done
echo "installed $(wc -l <"$dest.list") files as listed"
