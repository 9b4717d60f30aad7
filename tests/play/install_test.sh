#!/usr/bin/env bash
# The installed tree: cmake --install into a scratch DESTDIR, then the
# launcher run from there with the player's folder in a scratch data home.
#
#   tests/play/install_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
prefix="$scratch/root/usr"
launcher="$prefix/bin/farbstapel"
shared="$prefix/share/farbstapel"

[ -x "$launcher" ] || fail "no launcher in bin"
[ -x "$prefix/libexec/farbstapel/farbstapel" ] || fail "no game in libexec/farbstapel"
[ -f "$prefix/share/man/man6/farbstapel.6" ] || fail "no manual page"
desktop="$prefix/share/applications/farbstapel.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=farbstapel' "$desktop" || fail "the desktop entry does not start the launcher"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v groff >/dev/null; then
  [ -z "$(groff -man -Tutf8 -ww -z "$prefix/share/man/man6/farbstapel.6" 2>&1)" ] || fail "groff warns"
fi

# Every shipped tile and the level file, byte for byte.
shipped_files=()
for file in "$source"/data/*.bmp "$source/data/levels.dat"; do
  [ -f "$file" ] || continue
  shipped_files+=("$(basename "$file")")
  cmp -s "$file" "$shared/$(basename "$file")" || fail "share/farbstapel/$(basename "$file") differs"
done
[ "$(ls "$shared" | wc -l)" -eq "${#shipped_files[@]}" ] || fail "share/farbstapel holds other files"

# run <expected status> <args...>: the launcher's output in $out.
run() {
  local expected=$1 status=0
  shift
  out=$("$@" 2>"$scratch/stderr") || status=$?
  [ "$status" -eq "$expected" ] || fail "$* ended with $status, not $expected"
  [ ! -s "$scratch/stderr" ] || [ "$expected" -eq 1 ] || fail "$* wrote to standard error: $(cat "$scratch/stderr")"
}

# First run: the folder is made and filled from the shipped files.
export XDG_DATA_HOME="$scratch/data"
folder="$XDG_DATA_HOME/farbstapel"
run 0 "$launcher" export 1
for name in "${shipped_files[@]}"; do
  cmp -s "$shared/$name" "$folder/$name" || fail "$name was not copied into the player's folder"
done
if [ "$(stat -c %s "$shared/levels.dat" 2>/dev/null || echo 0)" -ge 255 ]; then
  first=$(head -c 255 "$shared/levels.dat" | sed 's/ *$//')
  [ "$out" = "Level-1: $first" ] || fail "export 1 printed '$out', not level 1 '$first'"
else
  [ "$out" = "Level not found!" ] || fail "export 1 printed '$out'"
fi

run 255 "$launcher" help
[ "$out" = "Command not found! Avaible commands are: 'import <leveldata>' and 'export <level id>'" ] ||
  fail "an unknown command printed '$out'"

# Saves are kept: an imported level survives the next start.
run 0 "$launcher" import 1090000000000
count=$(( $(stat -c %s "$folder/levels.dat") / 255 ))
run 0 "$launcher" export "$count"
[ "$out" = "Level-$count: 1090000000000" ] || fail "the imported level reads '$out'"

# An empty level file holds no level; the shipped one replaces it.
if [ -s "$shared/levels.dat" ]; then
  : >"$folder/levels.dat"
  run 0 "$launcher" export 1
  cmp -s "$shared/levels.dat" "$folder/levels.dat" || fail "an empty level file was kept"
fi

# Without XDG_DATA_HOME, or with a relative one, the folder is under HOME.
unset XDG_DATA_HOME
HOME="$scratch/home" run 0 "$launcher" export 1
[ -f "$scratch/home/.local/share/farbstapel/levels.dat" ] || fail "no folder under HOME"
rm -rf "$scratch/home"
XDG_DATA_HOME=relative HOME="$scratch/home" run 0 "$launcher" export 1
[ -f "$scratch/home/.local/share/farbstapel/levels.dat" ] || fail "a relative XDG_DATA_HOME was used"

# The game's own start goes through too: without a display, one line and 1.
run 1 env -u DISPLAY XDG_DATA_HOME="$scratch/data" "$launcher"
[ "$(cat "$scratch/stderr")" = "farbstapel: cannot open the game window: DISPLAY is not set" ] ||
  fail "without a display the game said '$(cat "$scratch/stderr")'"
echo "install tree and launcher: ok"
