#!/usr/bin/env bash
# The Debian package: builds it from a shipping build (scripts/package-deb.sh, in PACKAGE_BUILD_DIR, kept for
# the next run), checks its metadata and contents, runs lintian on it, installs it into a throwaway root with
# dpkg, runs the installed `herdhop --version` there, removes it and checks that nothing is left behind.
# Usage: debian-package-test.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION APP_ID
set -euo pipefail
source=$(cd "$1" && pwd -P)
build=$2
version=$3
app_id=$4

work=$(mktemp -d /tmp/herdhop-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "debian-package-test: $*" >&2
    exit 1
}

deb=$("$source/scripts/package-deb.sh" "$build" 4) || fail "the package could not be built"
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "herdhop_${version}_${arch}.deb" ]] || fail "the package is named $(basename "$deb")"

# The control fields, the library dependencies dpkg-shlibdeps found among them.
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == herdhop && $(field Version) == "$version" && $(field Architecture) == "$arch" ]] ||
    fail "wrong name, version or architecture: $info"
[[ $(field Section) == games ]] || fail "the section is not games"
depends=$(field Depends)
for lib in libsdl2 libopenal libbullet libepoxy libc6 libstdc++6 fonts-dejavu-core; do
    [[ $depends == *"$lib"* ]] || fail "Depends has no $lib: $depends"
done

# The files: the game, its data, what the desktop lists, the manual, and Debian's copyright and changelog.
dpkg-deb -c "$deb" >"$work/listing"
awk '{print $6}' "$work/listing" | sed 's|^\./|/|' >"$work/contents"
for file in /usr/games/herdhop /usr/share/herdhop/settings.json /usr/share/herdhop/levels/1.json \
    /usr/share/herdhop/sounds/manifest.json /usr/share/herdhop/icon.png \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    /usr/share/man/man6/herdhop.6.gz /usr/share/doc/herdhop/copyright /usr/share/doc/herdhop/changelog.gz; do
    grep -qx "$file" "$work/contents" || fail "the package has no $file"
done
for doc in "Terms Of Service" "Privacy Policy"; do
    grep -qF "./usr/share/herdhop/images/$doc.pdf" "$work/listing" || fail "the package has no $doc"
done
! grep -E 'CMake|\.cmake$' "$work/contents" || fail "build files are in the package"
grep -qF './usr/share/herdhop/fonts/DejaVuSans.ttf -> ../../fonts/truetype/dejavu/DejaVuSans.ttf' "$work/listing" ||
    fail "the font is not a link to fonts-dejavu-core's"

mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
readelf -S "$work/x/usr/games/herdhop" | grep -q '\.symtab' && fail "the binary is not stripped"
"$work/x/usr/games/herdhop" --help >"$work/help.txt"
grep -q 'F2' "$work/help.txt" && fail "the packaged game is a development build"
desktop-file-validate "$work/x/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --pedantic --no-net "$work/x/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"

# lintian: no errors. Its warnings are listed (and justified in docs/packaging.md).
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian found errors"; }
cat "$work/lintian.txt"

# Installed into a root of its own (its libraries are this machine's, so dependencies are not installed there).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log="$work/dpkg.log" --force-depends --force-not-root -i "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "dpkg could not install the package"; }
said=$("$root/usr/games/herdhop" --version)
[[ $said == "herdhop $version" ]] || fail "the installed game says \"$said\", not \"herdhop $version\""
dpkg --root="$root" --log="$work/dpkg.log" --force-not-root --purge herdhop >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log" >&2; fail "dpkg could not remove the package"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
    -not -path './var/lib/dpkg/*')
[[ -z $left ]] || fail "removing the package left behind: $left"
# apt would take it on this machine: every dependency is a package it knows.
apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get would not install it"; }
echo "debian-package-test: $(basename "$deb") built, checked, installed, run and removed"
