#!/bin/sh
# Builds the Debian package with CPack and checks its contents and its dependencies: every
# shared library the programs load comes from a package it depends on, and none is a -dev
# package. usage: check_package.sh BUILD_DIR EXPECTED_LIST
set -eu
build=$1
expected=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/krv740_*.deb)
dpkg-deb --info "$deb" >/dev/null

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\.||' | grep -v '/$' | LC_ALL=C sort >"$out/contents"
if ! LC_ALL=C sort "$expected" | diff -u - "$out/contents"; then
    echo "FAIL: package contents differ from $expected (- expected, + packaged)"
    exit 1
fi

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
case ", $depends," in
    *-dev[\ ,]*) echo "FAIL: the package depends on a development package"; exit 1 ;;
esac

# The packages that own the libraries the programs link directly must be among the dependencies.
mkdir "$out/root"
dpkg-deb --extract "$deb" "$out/root"
libs=$(for p in "$out"/root/usr/bin/*; do
    needed=$(readelf -d "$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    ldd "$p" | awk -v needed=" $(echo $needed) " '/=> \// { if (index(needed, " " $1 " ")) print $3 }'
done | sort -u)
missing=""
for lib in $libs; do
    real=$(readlink -f "$lib")
    owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$real" 2>/dev/null || dpkg -S "${lib#/usr}" 2>/dev/null || true)
    pkg=$(echo "$owner" | head -n1 | cut -d: -f1)
    [ -n "$pkg" ] || { echo "FAIL: no package owns $lib"; exit 1; }
    case ", $depends," in
        *", $pkg "* | *", $pkg,"* | *"| $pkg "* | *"| $pkg,"*) ;;
        *) case " $missing " in *" $pkg "*) ;; *) missing="$missing $pkg" ;; esac ;;
    esac
done
if [ -n "$missing" ]; then
    echo "FAIL: linked but not among the dependencies:$missing"
    exit 1
fi
echo "package $(basename "$deb"): $(wc -l <"$out/contents") files, every linked library depended on"
