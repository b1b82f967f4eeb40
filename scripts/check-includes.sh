#!/usr/bin/env bash
# Checks every C++ file's project includes against the layer table of docs/architecture.md (the rows between
# "<!-- include rules -->" and "<!-- end include rules -->": | `folder/` | `other/` `folders/` it may include |).
# A file may always include its own folder; `*` allows every folder. An include of a folder the table does not
# allow, a quoted include that names no folder, or a file in a folder without a row fails the check.
# Usage: scripts/check-includes.sh [ROOT] (default: the repository this script is in).
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
table="$root/docs/architecture.md"
[[ -f $table ]] || { echo "check-includes: no $table" >&2; exit 2; }

declare -A allowed
while IFS= read -r line; do
    folder=$(awk -F'|' '{print $2}' <<<"$line" | tr -d ' `/')
    rest=$(awk -F'|' '{print $3}' <<<"$line" | tr -d '`')
    [[ -z $folder || $folder == folder || $folder == -* ]] && continue
    allowed[$folder]=" $(tr -s ' ,' ' ' <<<"${rest//\// }") "
done < <(sed -n '/<!-- include rules -->/,/<!-- end include rules -->/p' "$table" | grep '^|')
(( ${#allowed[@]} )) || { echo "check-includes: no include rules found in $table" >&2; exit 2; }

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
    [[ $rules == *" * "* ]] && continue
    while IFS=: read -r number include; do
        target=${include%%/*}
        if [[ $include != */* ]]; then
            echo "$file:$number: \"$include\" is not written from the repository root"
        elif [[ $target == "$folder" || $rules == *" $target "* ]]; then
            continue
        else
            echo "$file:$number: includes \"$include\", but $folder/ may not include $target/"
        fi
        failures=$((failures + 1))
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
              -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print |
         sed 's|^\./||' | sort)

if (( failures )); then
    echo "check-includes: $failures include(s) break the layer rules of docs/architecture.md" >&2
    exit 1
fi
echo "check-includes: every include follows the layer rules"
