# The start the whole-process bench scripts share. Each sources it with its
# own arguments after setting default_build, the build folder (under the
# tree) taken when the first argument names none:
#   default_build=build/test
#   . "$(dirname "$0")/preamble.sh"
# It sets root (the tree) and build, gives needs, and makes a scratch folder
# holding the shipped tiles, removed on exit after the script's own
# before_exit, when it defines one (to end the programs it started).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/$default_build}" && pwd)

# needs <program>...: ends the script, status 2, at the first one missing.
needs() {
  local program
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing: $program (build with tests on)"; exit 2; }
  done
}

scratch=$(mktemp -d)
trap 'if declare -F before_exit >/dev/null; then before_exit; fi; rm -rf "$scratch"' EXIT
cp "$root"/data/*.bmp "$scratch"/
