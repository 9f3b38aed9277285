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
# One question to dpkg for all of them: each dpkg -S reads the whole package database.
# A library is looked for under its name, the file it links to, and its name without /usr.
for lib in $libs; do
    printf '%s\n%s\n%s\n' "$lib" "$(readlink -f "$lib")" "${lib#/usr}"
done | sort -u >"$out/paths"
dpkg -S $(cat "$out/paths") >"$out/owners" 2>/dev/null || true
missing=""
for lib in $libs; do
    owner=""
    for path in "$lib" "$(readlink -f "$lib")" "${lib#/usr}"; do
        owner=$(awk -v p=": $path" 'length($0) >= length(p) && substr($0, length($0) - length(p) + 1) == p' "$out/owners" | head -n1)
        [ -z "$owner" ] || break
    done
    pkg=$(echo "$owner" | cut -d: -f1)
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
