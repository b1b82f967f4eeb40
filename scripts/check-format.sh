#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what the project's .clang-format makes of it (clang-format
# --dry-run -Werror names each file and line).
# Usage: scripts/check-format.sh [ROOT] (default: the repository this script is in).
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
git ls-files -z '*.h' '*.hpp' '*.cpp' '*.cc' | xargs -0 -r clang-format --dry-run -Werror
echo "check-format: every tracked C++ source is formatted"
