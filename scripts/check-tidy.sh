#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on every source of the game folders that the build's
# compile_commands.json lists, several files at once, and fails on any finding (a warning or an error in one of
# our files; .clang-tidy's HeaderFilterRegex decides which headers count).
# A file found clean is remembered in BUILD_DIR/tidy-clean under the hash of its preprocessed text, the
# .clang-tidy and the clang-tidy version, so a later run checks again only what a change could affect.
# Usage: scripts/check-tidy.sh [ROOT] [BUILD_DIR] (defaults: this repository, ROOT/build/test).
# HERD_TIDY_JOBS sets how many files are checked at once (default 3).
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
build=${2:-$root/build/test}
root=$(cd "$root" && pwd)
jobs=${HERD_TIDY_JOBS:-3}
database="$build/compile_commands.json"
command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is not installed" >&2; exit 2; }
command -v python3 >/dev/null || { echo "check-tidy: python3 is not installed" >&2; exit 2; }
[[ -f $database ]] || { echo "check-tidy: no $database (configure the build first)" >&2; exit 2; }
build=$(cd "$build" && pwd)

folders='util|profile|game|riders|animals|bots|leaderboard|ui|sound|hud|tutorial|devtools|content'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/tidy-clean"

# One line per game source: the file, then the command that preprocesses it (its compile command with -E).
python3 - "$database" "$root" "$folders" >"$work/sources" <<'PY'
import json, re, shlex, sys
database, root, folders = sys.argv[1:4]
pattern = re.compile(re.escape(root) + "/(" + folders + r")/[^/].*\.cpp$")
seen = set()
for entry in json.load(open(database)):
    file = entry["file"]
    if not pattern.match(file) or file in seen:
        continue
    seen.add(file)
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            out.append(a)
    print(file + "\t" + "cd " + shlex.quote(entry["directory"]) + " && " + shlex.join(out + ["-E"]))
PY
count=$(wc -l <"$work/sources")
(( count )) || { echo "check-tidy: no game sources in $database" >&2; exit 2; }

settings=$( (cat "$root/.clang-tidy"; clang-tidy --version) | sha256sum | cut -d' ' -f1)
export build settings work
check_one() {  # check_one FILE PREPROCESS: clang-tidy on FILE unless the same text was found clean before
    local key
    key=$( (echo "$settings"; echo "$2"; bash -c "$2" 2>&1) | sha256sum | cut -d' ' -f1)
    [[ -e $build/tidy-clean/$key ]] && return 0
    local log="$work/$(echo "$1" | sha256sum | cut -d' ' -f1).log"
    touch "$log.ran"
    if clang-tidy -p "$build" --quiet --warnings-as-errors='*' --extra-arg=-Wno-unknown-warning-option "$1" \
            >"$log" 2>&1; then
        touch "$build/tidy-clean/$key"
    else
        echo "$1" >>"$log.failed"
        return 1
    fi
}
export -f check_one
# The build compiles with g++: clang skips the warning options it does not know instead of reporting them.
# Every finding is an error, so a file with one (or one clang cannot parse) ends its clang-tidy with a failure.
status=0
tr '\n' '\0' <"$work/sources" | xargs -0 -n 1 -P "$jobs" bash -c 'check_one "${0%%$(printf "\t")*}" "${0#*$(printf "\t")}"' || status=$?
if (( status )); then
    for failed in "$work"/*.log.failed; do
        [[ -e $failed ]] || continue
        grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' "${failed%.failed}" || true
    done
    echo "check-tidy: clang-tidy found problems in the game sources (of $count checked)" >&2
    exit 1
fi
ran=$(find "$work" -name '*.log.ran' | wc -l)
echo "check-tidy: $count game sources, no findings ($ran checked, $((count - ran)) unchanged since found clean)"
