#!/usr/bin/env bash
# The clang-tidy check with the project's .clang-tidy, on a small tree of two game sources and an engine one
# in a compilation database of its own: clean sources pass; a finding in a game source fails it and is named
# in its output (also when the file was found clean before), a source outside the game folders is not checked,
# and an unchanged source found clean is not checked again.
set -uo pipefail
source_dir=$1
check="$source_dir/scripts/check-tidy.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/game" "$tree/bots" "$tree/engine" "$tree/build"
cp "$source_dir/.clang-tidy" "$tree/"
fails=0

database() {  # the compile commands of the tree's three sources
    local entries=() file
    for file in game/Flow.cpp bots/Brain.cpp engine/Core.cpp; do
        entries+=("{\"directory\": \"$tree/build\", \"file\": \"$tree/$file\",
                   \"command\": \"c++ -std=c++20 -c $tree/$file -o /dev/null\"}")
    done
    local IFS=,
    echo "[${entries[*]}]" >"$tree/build/compile_commands.json"
}

expect() {  # expect STATUS TEXT: the check exits with STATUS and its output holds TEXT
    local out status
    out=$(HERD_TIDY_JOBS=2 "$check" "$tree" "$tree/build" 2>&1)
    status=$?
    if [[ $status != "$1" || $out != *"$2"* ]]; then
        echo "FAIL: expected status $1 and \"$2\"; got status $status:"
        echo "$out"
        fails=$((fails + 1))
    fi
}

database
printf 'int Flow(const int* p) { return p != nullptr ? *p : 0; }\n' >"$tree/game/Flow.cpp"
printf 'int Brain() { return 1; }\n' >"$tree/bots/Brain.cpp"
# Outside the game folders: its finding does not count.
printf 'int* Core() { return 0; }\n' >"$tree/engine/Core.cpp"
expect 0 "2 game sources, no findings (2 checked, 0 unchanged"
# Unchanged sources found clean are not checked again.
expect 0 "2 game sources, no findings (0 checked, 2 unchanged"

printf 'int* Brain() { return 0; }\n' >"$tree/bots/Brain.cpp"
expect 1 "bots/Brain.cpp:1:23: error: use nullptr [modernize-use-nullptr"

# Back as it was when it was found clean.
printf 'int Brain() { return 1; }\n' >"$tree/bots/Brain.cpp"
expect 0 "2 game sources, no findings (0 checked, 2 unchanged"
exit $((fails > 0))
