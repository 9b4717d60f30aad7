#!/usr/bin/env bash
# The installed tree: cmake --install into a scratch DESTDIR, then the
# launcher run from there with the player's folder in a scratch data home,
# including how it brings newer shipped levels into the player's file.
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
launcher="$prefix/games/farbstapel"
shared="$prefix/share/games/farbstapel"
manual="$prefix/share/man/man6/farbstapel.6.gz"

[ -x "$launcher" ] || fail "no launcher in games"
[ -x "$prefix/lib/games/farbstapel/farbstapel" ] || fail "no game in lib/games/farbstapel"
[ -f "$manual" ] || fail "no manual page"
desktop="$prefix/share/applications/farbstapel.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=farbstapel' "$desktop" || fail "the desktop entry does not start the launcher"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v groff >/dev/null; then
  [ -z "$(zcat "$manual" | groff -man -Tutf8 -ww -z 2>&1)" ] || fail "groff warns"
fi
grep -qx 'Icon=farbstapel' "$desktop" || fail "the desktop entry names no icon"
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/farbstapel.png"
  cmp -s "$source/data/icons/farbstapel-$size.png" "$icon" || fail "no $size px icon in hicolor"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "no AppStream metainfo"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "${metainfo[0]}" >"$scratch/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$scratch/appstream")"
  ! grep -E '^[EW]: ' "$scratch/appstream" || fail "appstreamcli validate warns"
fi

# Every shipped tile and the level file, byte for byte.
shipped_files=()
for file in "$source"/data/*.bmp "$source/data/levels.dat"; do
  [ -f "$file" ] || continue
  shipped_files+=("$(basename "$file")")
  cmp -s "$file" "$shared/$(basename "$file")" || fail "share/games/farbstapel/$(basename "$file") differs"
done
[ "$(ls "$shared" | wc -l)" -eq "${#shipped_files[@]}" ] || fail "share/games/farbstapel holds other files"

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

# Newer shipped levels reach the player's file: the launcher appends the
# shipped records past its end. The scratch tree's shipped file gets records
# of the test's own past the real ones, so that it holds more than 42
# whatever data/ ships.
levels="$folder/levels.dat"
shipped_count=$(($(stat -c %s "$shared/levels.dat") / 255))
truncate -s $((shipped_count * 255)) "$shared/levels.dat"
while [ "$shipped_count" -lt 45 ]; do
  shipped_count=$((shipped_count + 1))
  printf '%-255s' "2100$((shipped_count % 9))0200$((shipped_count / 9))" >>"$shared/levels.dat"
done
records() { head -c $(($1 * 255)) "$shared/levels.dat"; }
own() { printf '%-255s' "$1"; }

# One case: the player's file as given, then a start; the file must become
# the expected bytes, and no temporary file may stay behind.
launcher_case() {
  local name=$1 player=$2 expected=$3
  cat "$player" >"$levels"
  run 0 "$launcher" export 1
  cmp -s "$expected" "$levels" || fail "$name: the player's file is not what it should be"
  [ -z "$(find "$folder" -name '.levels.dat.*')" ] || fail "$name: a temporary file stayed behind"
}
case_dir="$scratch/cases"
mkdir -p "$case_dir"
records 40 >"$case_dir/forty"
records "$shipped_count" >"$case_dir/all"
launcher_case "a file of 40 records" "$case_dir/forty" "$case_dir/all"

# The player's own records, changed ones and ones past 40, stay byte for
# byte, and shadow the shipped records with their numbers.
{ records 2; own 1090000000000; records 40 | tail -c +766; own 2110211; own 0121300010300; } >"$case_dir/own"
{ cat "$case_dir/own"; records "$shipped_count" | tail -c +$((42 * 255 + 1)); } >"$case_dir/own-updated"
launcher_case "changed and own records" "$case_dir/own" "$case_dir/own-updated"

# A partial record, or more records than shipped: the file is left as it is.
{ records 40; printf '%100s' ''; } >"$case_dir/partial"
launcher_case "a partial record" "$case_dir/partial" "$case_dir/partial"
{ records "$shipped_count"; own 2110211; } >"$case_dir/longer"
launcher_case "more records than shipped" "$case_dir/longer" "$case_dir/longer"

# A symbolic link is the player's own arrangement: it stays a link, and the
# file it points to stays as it was.
rm -f "$levels"
cp "$case_dir/forty" "$case_dir/linked"
ln -s "$case_dir/linked" "$levels"
run 0 "$launcher" export 1
[ -L "$levels" ] && cmp -s "$case_dir/forty" "$case_dir/linked" || fail "a linked level file was changed"
rm -f "$levels"

# A folder the player cannot write to, holding a level file they can: the
# file stays as it was and the game still starts. Root writes anyway, so then
# the folder is mounted read-only in a mount namespace of the launcher's own,
# and the file (through a second link to it) writable over it.
cp "$case_dir/forty" "$levels"
read_only=()
if [ "$(id -u)" -eq 0 ]; then
  ln "$levels" "$case_dir/levels-link"
  read_only=(unshare -m sh -c 'mount --bind -o ro "$0" "$0" && mount --bind "$1" "$0/levels.dat" && shift && exec "$@"'
    "$folder" "$case_dir/levels-link")
else
  chmod 555 "$folder"
fi
run 0 "${read_only[@]}" "$launcher" export 1
cmp -s "$case_dir/forty" "$levels" || fail "a read-only folder: the player's file changed"
[ "$out" = "Level-1: $(records 1 | sed 's/ *$//')" ] || fail "a read-only folder: export 1 printed '$out'"
run 1 "${read_only[@]}" env -u DISPLAY "$launcher"
[ "$(cat "$scratch/stderr")" = "farbstapel: cannot open the game window: DISPLAY is not set" ] ||
  fail "a read-only folder: the game said '$(cat "$scratch/stderr")'"
chmod 755 "$folder"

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
