#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy on every source of the game folders that the build's
# compile_commands.json lists, several files at once, and fails on any finding (a warning or an error in one of
# our files; .clang-tidy's HeaderFilterRegex decides which headers count).
# Usage: scripts/check-tidy.sh [ROOT] [BUILD_DIR] (defaults: this repository, ROOT/build/test).
# HERD_TIDY_JOBS sets how many files are checked at once (default 3).
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
build=${2:-$root/build/test}
root=$(cd "$root" && pwd)
jobs=${HERD_TIDY_JOBS:-3}
database="$build/compile_commands.json"
command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is not installed" >&2; exit 2; }
[[ -f $database ]] || { echo "check-tidy: no $database (configure the build first)" >&2; exit 2; }
build=$(cd "$build" && pwd)

folders='util|profile|game|riders|animals|bots|leaderboard|ui|sound|hud|tutorial|devtools|content'
mapfile -t files < <(grep -o '"file": *"[^"]*"' "$database" | sed -E 's/"file": *"([^"]*)"/\1/' |
                     grep -E "^$root/($folders)/[^/].*\.cpp$" | sort -u)
(( ${#files[@]} )) || { echo "check-tidy: no game sources in $database" >&2; exit 2; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The build compiles with g++: clang skips the warning options it does not know instead of reporting them.
# Every finding is an error, so a file with one (or one clang cannot parse) ends its clang-tidy with a failure.
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
        --extra-arg=-Wno-unknown-warning-option >"$out" 2>&1 || status=$?
if (( status )); then
    grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' "$out" || true
    echo "check-tidy: clang-tidy found problems in the game sources (of ${#files[@]} checked)" >&2
    exit 1
fi
echo "check-tidy: ${#files[@]} game sources, no findings"
