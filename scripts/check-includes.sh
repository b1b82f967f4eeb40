#!/usr/bin/env bash
# Checks every C++ file's project includes against the layer table of docs/architecture.md (the rows between
# "<!-- include rules -->" and "<!-- end include rules -->": | `folder/` | `other/` `folders/` it may include |),
# and, inside engine/, the services' own order (the rows between "<!-- engine include rules -->" and
# "<!-- end engine include rules -->": | `service` | `services` it may include |). A file may always include its
# own folder; `*` allows every folder. An include of a folder the table does not allow, a quoted include that
# names no folder, or a file in a folder without a row fails the check. An angle-bracket include that names a
# project folder (`<engine/core/World.h>`) is checked as a quoted one is.
# Usage: scripts/check-includes.sh [ROOT] (default: the repository this script is in).
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
table="$root/docs/architecture.md"
[[ -f $table ]] || { echo "check-includes: no $table" >&2; exit 2; }

# read_rules ARRAY FIRST_MARK LAST_MARK HEADING: fills the associative ARRAY from the table between the marks.
read_rules() {
    local -n rules=$1
    local line folder rest
    while IFS= read -r line; do
        folder=$(awk -F'|' '{print $2}' <<<"$line" | tr -d ' `/')
        rest=$(awk -F'|' '{print $3}' <<<"$line" | tr -d '`')
        [[ -z $folder || $folder == "$4" || $folder == -* ]] && continue
        rules[$folder]=" $(tr -s ' ,' ' ' <<<"${rest//\// }") "
    done < <(sed -n "/<!-- $2 -->/,/<!-- $3 -->/p" "$table" | grep '^|')
}
declare -A allowed engine_allowed
read_rules allowed "include rules" "end include rules" folder
read_rules engine_allowed "engine include rules" "end engine include rules" enginefolder
(( ${#allowed[@]} )) || { echo "check-includes: no include rules found in $table" >&2; exit 2; }
(( ${#engine_allowed[@]} )) || { echo "check-includes: no engine include rules found in $table" >&2; exit 2; }
projects=" ${!allowed[*]} "

cd "$root"
failures=0
while IFS= read -r file; do
    folder=${file%%/*}
    if [[ -z ${allowed[$folder]+set} ]]; then
        echo "$file: its folder $folder/ has no row in the include rules of docs/architecture.md"
        failures=$((failures + 1))
        continue
    fi
    rules=${allowed[$folder]}
    service=""
    if [[ $folder == engine && $file == engine/*/* ]]; then
        service=${file#engine/}
        service=${service%%/*}
        if [[ -z ${engine_allowed[$service]+set} ]]; then
            echo "$file: engine/$service/ has no row in the engine include rules of docs/architecture.md"
            failures=$((failures + 1))
            continue
        fi
    fi
    [[ $rules == *" * "* ]] && continue
    while IFS=: read -r number kind include; do
        target=${include%%/*}
        if [[ $kind == "<" ]]; then
            # A library's header, unless it names one of ours.
            [[ $include == */* && $projects == *" $target "* ]] || continue
        fi
        if [[ $include != */* ]]; then
            echo "$file:$number: \"$include\" is not written from the repository root"
        elif [[ $target != "$folder" && $rules != *" $target "* ]]; then
            echo "$file:$number: includes \"$include\", but $folder/ may not include $target/"
        elif [[ -n $service && $target == engine ]]; then
            used=${include#engine/}
            used=${used%%/*}
            erules=${engine_allowed[$service]}
            [[ $include == engine/*/* && $used != "$service" && $erules != *" * "* && $erules != *" $used "* ]] ||
                continue
            echo "$file:$number: includes \"$include\", but engine/$service/ may not include engine/$used/"
        else
            continue
        fi
        failures=$((failures + 1))
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" |
             sed -E 's/^([0-9]+):[^"<]*(["<])([^">]+)[">].*/\1:\2:\3/')
done < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
              -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print |
         sed 's|^\./||' | sort)

if (( failures )); then
    echo "check-includes: $failures include(s) break the layer rules of docs/architecture.md" >&2
    exit 1
fi
echo "check-includes: every include follows the layer rules"
