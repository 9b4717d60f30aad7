#!/usr/bin/env bash
# Fails, showing the difference, when a C++ file of the tree is not laid out
# as .clang-format says. Run from ./test; tools/check-format.sh --fix lays
# the tree out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -d '' files < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
status=0
for f in "${files[@]}"; do
  if ! "$format" "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -; then
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "format: ${#files[@]} files as .clang-format lays them out"
exit "$status"
