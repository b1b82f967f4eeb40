#!/usr/bin/env bash
# The include check against the real layer table of docs/architecture.md, on a small tree: allowed includes
# pass; a forbidden include, an include not written from the root and a folder without a row each fail it and
# are named in its output; so do a project folder written in angle brackets and an engine service that reaches a
# service of its own row or a later one.
set -uo pipefail
source_dir=$1
check="$source_dir/scripts/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/game" "$tree/riders" "$tree/content" "$tree/engine/render" "$tree/engine/core"
cp "$source_dir/docs/architecture.md" "$tree/docs/"
fails=0

expect() {  # expect STATUS TEXT: the check exits with STATUS and its output holds TEXT
    local out status
    out=$("$check" "$tree" 2>&1)
    status=$?
    if [[ $status != "$1" || $out != *"$2"* ]]; then
        echo "FAIL: expected status $1 and \"$2\"; got status $status:"
        echo "$out"
        fails=$((fails + 1))
    fi
}

printf '#include <string>\n#include "engine/core/World.h"\n#include "riders/PlayerMovement.h"\n' >"$tree/game/Flow.cpp"
printf '#include "game/GameManager.h"\n#include "riders/Other.h"\n' >"$tree/riders/Rider.h"
printf '#include "hud/NameHubPanel.h"\n#include "game/GameManager.h"\n' >"$tree/content/Built.cpp"
printf '#include <glm/glm.hpp>\n#include "engine/core/World.h"\n#include "engine/platform/Platform.h"\n' \
    >"$tree/engine/render/Draw.cpp"
expect 0 "every include follows"

printf '#include <hud/NameHubPanel.h>\n' >"$tree/game/Angled.cpp"
expect 1 'game/Angled.cpp:1: includes "hud/NameHubPanel.h", but game/ may not include hud/'
rm "$tree/game/Angled.cpp"

# The engine's services keep their stack's order: render and physics are of one row, core comes before both.
printf '#include "engine/physics/Physics.h"\n' >"$tree/engine/render/Sibling.cpp"
expect 1 'engine/render/Sibling.cpp:1: includes "engine/physics/Physics.h", but engine/render/ may not include engine/physics/'
rm "$tree/engine/render/Sibling.cpp"
printf '#include "engine/scene/Scene.h"\n' >"$tree/engine/core/Upward.h"
expect 1 'engine/core/Upward.h:1: includes "engine/scene/Scene.h", but engine/core/ may not include engine/scene/'
rm "$tree/engine/core/Upward.h"
mkdir -p "$tree/engine/newservice" && printf '\n' >"$tree/engine/newservice/Thing.cpp"
expect 1 "engine/newservice/ has no row in the engine include rules"
rm -r "$tree/engine/newservice"

# game/ may not reach the interface that content/ builds on top of it.
printf '#include "content/Scenes.h"\n' >"$tree/game/Bad.h"
expect 1 'game/Bad.h:1: includes "content/Scenes.h", but game/ may not include content/'
rm "$tree/game/Bad.h"

printf '#include "engine/core/World.h"\n\n#include "hud/NameHubPanel.h"\n' >"$tree/riders/Label.cpp"
expect 1 'riders/Label.cpp:3: includes "hud/NameHubPanel.h", but riders/ may not include hud/'
rm "$tree/riders/Label.cpp"

printf '#include "Helper.h"\n' >"$tree/game/Relative.cpp"
expect 1 'game/Relative.cpp:1: "Helper.h" is not written from the repository root'
rm "$tree/game/Relative.cpp"

mkdir -p "$tree/newfolder" && printf '\n' >"$tree/newfolder/Thing.cpp"
expect 1 "newfolder/ has no row"
rm -r "$tree/newfolder"

expect 0 "every include follows"
exit $((fails > 0))
