#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (and those of the folders
# below it) on every C++ file the build compiles, with the tree's headers,
# and fails on any finding. It configures the build folder given (default
# build/test) for its compile database and makes the generated sources the
# files include; files run in parallel, one a core.
#   tools/check-tidy.sh [build dir] [jobs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
jobs=${2:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target src/generate/shipped_levels.inc >/dev/null
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet >"$log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u
  echo "clang-tidy: findings above"
  exit 1
fi
echo "clang-tidy: $(grep -c '"file"' "$build/compile_commands.json") files without a finding"
