#!/usr/bin/env bash
# The fuzz programs of fuzz/: one per reader of outside data, built with clang 14 in build/fuzz.
#
#   scripts/fuzz.sh build                  configure and build build/fuzz (the fuzz programs and the game)
#   scripts/fuzz.sh check TARGET           a short run (10 s) of one program over its committed seeds; what it
#                                          finds goes to a temporary directory (the test command runs this)
#   scripts/fuzz.sh long [SECONDS] [TARGET...]
#                                          builds, then runs every program (or those named) for SECONDS each
#                                          (default 600), two at a time, growing a working corpus in
#                                          build/fuzz/corpus/<seeds>; prints the inputs each one ran
#
# An input that breaks a reader is saved as build/fuzz/findings/<TARGET>-crash-... (or -timeout-, -leak-,
# -oom-); replay it with build/fuzz/fuzz/<TARGET> FILE.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build/fuzz"
# Stops at the first report of either sanitizer, with the stack.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0}

# Each program and the folder of its seeds under fuzz/corpus.
declare -A seeds=(
    [PrefsFuzz]=prefs [ProfileFuzz]=profile [BoardFuzz]=board [SettingsFuzz]=settings [LevelFuzz]=level
    [UsernamesFuzz]=usernames [InputScriptFuzz]=input-script [CommandLineFuzz]=command-line
    [TypedNameFuzz]=typed-name [WorkerLineFuzz]=worker-line [OggFuzz]=ogg [WavFuzz]=wav [PngFuzz]=png
    [WindowPlacementFuzz]=window [SoundManifestFuzz]=sound-manifest [PoliciesFuzz]=policies [FontFuzz]=font
)
targets=(PrefsFuzz ProfileFuzz BoardFuzz SettingsFuzz LevelFuzz UsernamesFuzz InputScriptFuzz CommandLineFuzz
         TypedNameFuzz WorkerLineFuzz OggFuzz WavFuzz PngFuzz WindowPlacementFuzz SoundManifestFuzz PoliciesFuzz
         FontFuzz)

# The seeds of a program: the committed ones, or (fonts: no binary file is committed) ones made here from
# installed fonts, cut down by hb-subset to a few letters each.
seeds_of() {
    local target=$1
    if [[ $target != FontFuzz ]]; then
        echo "$here/fuzz/corpus/${seeds[$target]}"
        return
    fi
    local dir="$build/seeds/font"
    if [ ! -f "$dir/.made" ]; then
        mkdir -p "$dir"
        hb-subset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --text="Herd Hop" -o "$dir/latin.ttf"
        hb-subset /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf --text="سلام" -o "$dir/arabic.ttf"
        hb-subset /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf --text="कि" -o "$dir/devanagari.ttf"
        hb-subset /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf --text="ที่" -o "$dir/thai.ttf"
        hb-subset /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc --face-index=2 --text="小明さ" \
            -o "$dir/cjk.otf"
        touch "$dir/.made"
    fi
    echo "$dir"
}

build_all() {
    CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHERD_FUZZ=ON \
        -DHERD_BUILD_TESTS=OFF -DHERD_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target herd_fuzzers herdhop
}

# run TARGET SECONDS CORPUS...: one program for SECONDS; a hang of 10 s on one input counts as a finding.
run() {
    local target=$1 seconds=$2
    shift 2
    [[ -n ${seeds[$target]+set} ]] || { echo "fuzz.sh: no fuzz program $target" >&2; return 2; }
    mkdir -p "$build/findings"
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$@"
}

case ${1:-} in
build)
    build_all
    ;;
check)
    target=${2:?give a fuzz program}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # New inputs go to the first directory: the committed seeds are only read.
    run "$target" 10 -seed=1 "$work" "$(seeds_of "$target")"
    ;;
long)
    seconds=${2:-600}
    shift $(($# >= 2 ? 2 : 1))
    (($#)) && targets=("$@")
    build_all
    logs="$build/logs"
    mkdir -p "$logs"
    running=0
    for target in "${targets[@]}"; do
        corpus="$build/corpus/${seeds[$target]}"
        mkdir -p "$corpus"
        run "$target" "$seconds" "$corpus" "$(seeds_of "$target")" >"$logs/$target.log" 2>&1 &
        running=$((running + 1))
        if ((running >= 2)); then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait || true
    status=0
    for target in "${targets[@]}"; do
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$target.log" | grep -o '[0-9]*$' || true)
        if grep -q -E '^(==[0-9]+==ERROR|contract broken|SUMMARY: )' "$logs/$target.log"; then
            echo "$target: FOUND a fault after ${runs:-?} inputs (see $logs/$target.log)"
            status=1
        else
            echo "$target: ${runs:-?} inputs in ${seconds} s, nothing found"
        fi
    done
    exit $status
    ;;
*)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
