#!/usr/bin/env bash
# Builds the browser version (installing what it needs) and plays it in Chromium: browser_test.mjs.
# usage: run-browser-test.sh OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:?usage: run-browser-test.sh OUT_DIR}
start=$(date +%s)
"$here/scripts/web/build.sh"
echo "web build: $(( $(date +%s) - start )) s"
exec node "$here/tests/web/browser_test.mjs" "$here/build/web/site" "$out"
