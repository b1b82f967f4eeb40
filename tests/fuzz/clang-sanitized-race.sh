#!/usr/bin/env bash
# The game built by clang with AddressSanitizer and UBSan (build/fuzz) boots and races for 20 s of game time:
# exit status 0 and four riders in the state it writes.
set -euo pipefail
game=${1:?give the herdhop binary of build/fuzz}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/game"
echo '{"tutorial":1}' >"$data/game/prefs.json"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$game" --headless --seed 5 --seconds 20 --data-dir "$data/game" --state "$data/state.json" 2>"$data/err" || {
    status=$?
    tail -40 "$data/err"
    echo "clang-sanitized-race: the game stopped with status $status" >&2
    exit 1
}
riders=$(grep -o '"bot"' "$data/state.json" | wc -l)
if [[ $riders -ne 4 ]]; then
    echo "clang-sanitized-race: $riders riders in the state, not 4" >&2
    exit 1
fi
echo "clang-sanitized-race: a race of 20 s ran with four riders"
