#!/usr/bin/env bash
# The game as `cmake --install` lays it out: installs into a fresh prefix, moves the prefix elsewhere, and plays
# a headless race from the moved copy with the source and build trees hidden from it (a private mount
# namespace lays an empty tmpfs over them), so it can only use what was installed. The copy must say that its
# assets come from inside the moved prefix. The desktop entry and the AppStream metainfo pass their validators
# (pedantic), the icon is there in every hicolor size, the manual page reads without warnings, and --version tells
# the project's version.
# Usage: installed-game-test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -euo pipefail
build=$(cd "$1" && pwd -P)
source=$(cd "$2" && pwd -P)
version=$3
app_id=$4

work=$(mktemp -d /tmp/herdhop-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "installed-game-test: $*" >&2
    exit 1
}
inside() { [[ $1 == "$2" || $1 == "$2"/* ]]; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
mv "$work/first" "$work/moved"
prefix=$work/moved

# What was installed.
for file in bin/herdhop share/herdhop/settings.json share/herdhop/levels/1.json share/herdhop/usernames.txt \
    share/herdhop/policies.json share/herdhop/fonts/DejaVuSans.ttf share/herdhop/sounds/manifest.json \
    share/herdhop/sounds/InGame.wav "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [[ -f $prefix/$file ]] || fail "the install has no $file"
done
[[ -x $prefix/bin/herdhop ]] || fail "bin/herdhop is not executable"
for doc in "Terms Of Service" "Privacy Policy"; do
    head -c 5 "$prefix/share/herdhop/images/$doc.pdf" 2>/dev/null | grep -q '%PDF-' || fail "the install has no $doc PDF"
done
leftovers=$(find "$prefix/share/herdhop" -name 'CMake*' -o -name '*.cmake')
[[ -z $leftovers ]] || fail "build files were installed with the assets: $leftovers"
for size in 16 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [[ -f $png ]] || fail "no ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [[ $width == "$size" && $height == "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry names another icon"

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli refused the metainfo"
grep -qx "StartupWMClass=$app_id" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry expects another window class"
# The manual page reads without a warning from man or groff.
page=$prefix/share/man/man6/herdhop.6.gz
[[ -f $page ]] || fail "the install has no manual page"
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "man -l warns: $man_warnings"
zcat "$page" | grep -c 'fullscreen' >/dev/null || fail "the manual page does not list --fullscreen"
for doc in copyright changelog.gz; do
    [[ -f $prefix/share/doc/herdhop/$doc ]] || fail "the install has no share/doc/herdhop/$doc"
done
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's release is not $version"

said=$("$prefix/bin/herdhop" --version)
[[ $said == "herdhop $version" ]] || fail "--version says \"$said\", not \"herdhop $version\""

# A player who has done the tutorial: the run goes straight into a race, the self player on autopilot.
mkdir "$work/data"
echo '{"tutorial":1}' >"$work/data/prefs.json"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
unset HERDHOP_ASSETS
hide=("$source")
inside "$build" "$source" || hide+=("$build")
for dir in "${hide[@]}"; do
    ! inside "$work" "$dir" || fail "the work folder $work lies inside $dir, which the run must not see"
done
play=("$prefix/bin/herdhop" --headless --seconds 5 --seed 7 --autopilot --data-dir "$work/data"
    --state "$work/state.json")
# Inside the namespace: N, then N folders to hide, then the command to run.
# shellcheck disable=SC2016  # expanded by the inner shell
hidden_run='n=$1; shift
            for dir in "${@:1:n}"; do mount -t tmpfs herdhop-hidden "$dir" || exit 97; done
            for dir in "${@:1:n}"; do [ -z "$(ls -A "$dir")" ] || exit 98; done
            shift "$n"; exec "$@"'
status=0
if unshare --mount --propagation private true 2>/dev/null; then
    unshare --mount --propagation private bash -c "$hidden_run" _ "${#hide[@]}" "${hide[@]}" "${play[@]}" \
        2>"$work/stderr.log" || status=$?
    ((status != 97 && status != 98)) || fail "could not hide ${hide[*]} from the run"
else
    echo "installed-game-test: no private mount namespace here: the trees stay visible, the asset root is checked"
    "${play[@]}" 2>"$work/stderr.log" || status=$?
fi
((status == 0)) || { cat "$work/stderr.log" >&2; fail "the installed game exited with $status"; }

grep -qF "Resources: assets from $prefix/share/herdhop" "$work/stderr.log" ||
    { cat "$work/stderr.log" >&2; fail "the installed game did not take its assets from $prefix/share/herdhop"; }
if grep -F "[error]" "$work/stderr.log" >&2; then fail "the installed game logged errors"; fi
grep -q '"isGameStart": true' "$work/state.json" || fail "no race was running after 5 s"
[[ $(grep -c '"bot": ' "$work/state.json") == 4 ]] || fail "the race does not have four riders"
echo "installed-game-test: installed, moved and played from $prefix"
