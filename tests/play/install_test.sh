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
updater="$prefix/lib/games/farbstapel/farbstapel-update"
[ -x "$updater" ] || fail "no farbstapel-update in lib/games/farbstapel"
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

# A tile that a killed start left empty or cut short is made whole by the
# next one, and no temporary copy stays behind.
tile=$(basename "$(ls "$shared"/*.bmp | head -n 1)")
: >"$folder/$tile"
head -c 100 "$shared/$tile" >"$folder/.$tile.4242"
run 0 "$launcher" export 1
cmp -s "$shared/$tile" "$folder/$tile" || fail "an empty $tile was not repaired"
[ ! -e "$folder/.$tile.4242" ] || fail "a killed start's copy of $tile stayed behind"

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

# A partial record, as a full disk leaves it, is written over as import
# does; more records than shipped leave the file as it is.
{ records 40; printf '%100s' ''; } >"$case_dir/partial"
launcher_case "a partial record" "$case_dir/partial" "$case_dir/all"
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
# A FIFO in its place stays one, and nothing waits on it.
mkfifo "$levels"
run 0 timeout 10 "$launcher" export 1
[ -p "$levels" ] || fail "a FIFO in place of the level file was replaced"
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

# HOME unset: the passwd entry names the home (as root, a scratch tmpfs over
# it, so the real one stays untouched); with no usable home, one line and
# the game in the working directory.
export XDG_DATA_HOME="$scratch/data"
run 0 env -u HOME "$launcher" export 1
unset XDG_DATA_HOME
if [ "$(id -u)" -eq 0 ]; then
  passwd_home=$(getent passwd 0 | cut -d: -f6)
  run 0 unshare -m sh -c 'mount -t tmpfs tmpfs "$1" && shift && env -u HOME "$@" &&
    [ -s "$0/.local/share/farbstapel/levels.dat" ]' "$passwd_home" "$passwd_home" "$launcher" export 2
  [ "$out" = "Level-2: $(records 2 | tail -c 255 | sed 's/ *$//')" ] || fail "HOME unset: export 2 printed '$out'"
  mkdir -p "$scratch/nobody"
  own 2110211 >"$scratch/nobody/levels.dat"
  chown -R 65534:65534 "$scratch/nobody"
  chmod o+x "$scratch"
  out=$(sh -c 'cd "$0" && exec setpriv --reuid=65534 --regid=65534 --clear-groups env -u HOME "$@"' \
    "$scratch/nobody" "$launcher" export 1 2>"$scratch/stderr") || fail "without a home the launcher failed"
  [ "$(cat "$scratch/stderr")" = "farbstapel: no folder of its own for the levels (HOME not set, or not writable); playing in the working directory" ] ||
    fail "without a home the launcher said '$(cat "$scratch/stderr")'"
  [ "$out" = "Level-1: 211021100" ] || fail "without a home export 1 printed '$out'"
fi

# A relative or option-like HOME is refused in one line on standard error,
# CDPATH leads nowhere, and standard output holds only the command's line.
mkdir -p "$scratch/cdpath/rel/.local/share/farbstapel" "$scratch/cdpath/-p/.local/share/farbstapel"
for odd_home in rel -p; do
  rm -rf "$scratch/odd"
  mkdir "$scratch/odd"
  out=$(cd "$scratch/odd" && HOME=$odd_home CDPATH="$scratch/cdpath" "$launcher" export 1 2>"$scratch/stderr") ||
    fail "HOME=$odd_home: the launcher failed"
  [ "$(cat "$scratch/stderr")" = "farbstapel: no folder of its own for the levels (HOME is not an absolute path: $odd_home); playing in the working directory" ] ||
    fail "HOME=$odd_home: the launcher said '$(cat "$scratch/stderr")'"
  [ "$out" = "Level not found!" ] || fail "HOME=$odd_home: standard output held '$out'"
  [ -z "$(ls -A "$scratch/cdpath/$odd_home/.local/share/farbstapel")" ] || fail "HOME=$odd_home: the CDPATH folder was used"
  [ "$(ls -A "$scratch/odd")" = levels.dat ] || fail "HOME=$odd_home: the working folder holds $(ls -A "$scratch/odd")"
done

# A game whose home cannot be made, even by root (below a regular file, or
# under /proc), plays in a temporary folder that goes when it ends; the
# working directory gets nothing. (Under Xvfb, play_game_x11_test plays it.)
: >"$scratch/plain-file"
mkdir -p "$scratch/tmp"
for lost_home in "$scratch/plain-file/home" /proc/nohome; do
  rm -rf "$scratch/odd"
  mkdir "$scratch/odd"
  status=0
  (cd "$scratch/odd" && exec env -u DISPLAY HOME="$lost_home" TMPDIR="$scratch/tmp" "$launcher") >"$scratch/stdout" \
    2>"$scratch/stderr" || status=$?
  [ "$status" -eq 1 ] || fail "HOME=$lost_home: the game ended with $status"
  [ "$(cat "$scratch/stderr")" = "farbstapel: no folder of its own for the levels (HOME not set, or not writable); playing in a temporary folder, nothing is kept
farbstapel: cannot open the game window: DISPLAY is not set" ] || fail "HOME=$lost_home: the launcher said '$(cat "$scratch/stderr")'"
  [ ! -s "$scratch/stdout" ] || fail "HOME=$lost_home: standard output held $(cat "$scratch/stdout")"
  [ -z "$(ls -A "$scratch/odd")" ] || fail "HOME=$lost_home: the working folder holds $(ls -A "$scratch/odd")"
  [ -z "$(ls -A "$scratch/tmp")" ] || fail "HOME=$lost_home: the temporary folder stayed"
done

# Many starts at once: first starts into a missing folder say nothing and
# copy everything once; then rounds of 20 imports through the launcher at
# once on a 40-record file, each of which must be stored.
export XDG_DATA_HOME="$scratch/crowd"
crowd="$XDG_DATA_HOME/farbstapel"
starts=()
for i in $(seq 20); do
  "$launcher" export 1 >"$scratch/crowd-$i.out" 2>"$scratch/crowd-$i.err" &
  starts+=($!)
done
for i in $(seq 20); do
  wait "${starts[$((i - 1))]}" || fail "first start $i at once ended with $?"
  [ ! -s "$scratch/crowd-$i.err" ] || fail "first start $i at once said: $(cat "$scratch/crowd-$i.err")"
done
records "$shipped_count" | cmp -s - "$crowd/levels.dat" || fail "first starts at once: the level file is not the shipped one"
for name in "${shipped_files[@]}"; do
  cmp -s "$shared/$name" "$crowd/$name" || fail "first starts at once: $name differs"
done
for round in $(seq 10); do
  records 40 >"$crowd/levels.dat"
  imports=()
  for i in $(seq 0 19); do
    "$launcher" import "3$((i % 9))1$((i / 9 + 1))0222100" >"$scratch/crowd-$i.out" 2>&1 &
    imports+=($!)
  done
  for i in $(seq 0 19); do
    wait "${imports[$i]}" || fail "round $round: import $i ended with $?"
    [ "$(cat "$scratch/crowd-$i.out")" = "Import success!" ] || fail "round $round: import $i: $(cat "$scratch/crowd-$i.out")"
  done
  [ "$(stat -c %s "$crowd/levels.dat")" -eq $(((shipped_count + 20) * 255)) ] ||
    fail "round $round: $(($(stat -c %s "$crowd/levels.dat") / 255)) records, not $((shipped_count + 20))"
  head -c $((shipped_count * 255)) "$crowd/levels.dat" | cmp -s - <(records "$shipped_count") ||
    fail "round $round: the shipped records were changed"
  [ "$(tail -c $((20 * 255)) "$crowd/levels.dat" | fold -w 255 | sort -u | wc -l)" -eq 20 ] ||
    fail "round $round: an import was lost"
done
unset XDG_DATA_HOME

# The updater killed at random moments while it appends 3000 records: each
# whole record as shipped, and no file but the level file; the next run
# completes it. The kernel may cut a write that a kill interrupts at a page
# boundary, and only there: such a last partial record is not counted by the
# game and is written over by the next run.
big="$scratch/big-shipped"
mkdir -p "$big" "$scratch/killed"
for i in $(seq 3000); do own "2100$((i % 9))0200$((i % 7))"; done >"$big/levels.dat"
for attempt in $(seq 30); do
  rm -f "$scratch/killed/levels.dat"
  (cd "$scratch/killed" && exec "$updater" "$big") &
  updating=$!
  sleep "0.00$((RANDOM % 10))"
  kill -9 "$updating" 2>/dev/null || true
  wait "$updating" 2>/dev/null || true
  size=$(stat -c %s "$scratch/killed/levels.dat" 2>/dev/null || echo 0)
  [ $((size % 255)) -eq 0 ] || [ $((size % 4096)) -eq 0 ] || fail "killed updater $attempt: a torn record ($size bytes)"
  [ "$size" -eq 0 ] || head -c "$size" "$big/levels.dat" | cmp -s - "$scratch/killed/levels.dat" ||
    fail "killed updater $attempt: records differ from the shipped ones"
  if [ $((size % 255)) -ne 0 ]; then
    (cd "$scratch/killed" && "$updater" "$big") || fail "killed updater $attempt: the next run failed"
    cmp -s "$big/levels.dat" "$scratch/killed/levels.dat" || fail "killed updater $attempt: the partial record stayed"
  fi
  [ "$(ls -A "$scratch/killed" | grep -vx levels.dat | wc -l)" -eq 0 ] ||
    fail "killed updater $attempt: left $(ls -A "$scratch/killed")"
done
(cd "$scratch/killed" && "$updater" "$big") || fail "the updater after the kills failed"
cmp -s "$big/levels.dat" "$scratch/killed/levels.dat" || fail "the updater did not complete a killed update"

# A first start on a file system too small for every record: whole records
# only, and the next start completes them once there is room.
if [ "$(id -u)" -eq 0 ]; then
  small="$scratch/small"
  mkdir -p "$small" "$scratch/small-shipped"
  records "$shipped_count" >"$scratch/small-shipped/levels.dat"
  unshare -m sh -c '
    mount -t tmpfs -o size=8k tmpfs "$0" && cd "$0" &&
    { "$1" "$2"; [ $? -eq 1 ]; } && stat -c %s levels.dat >"$3.first" &&
    mount -o remount,size=1m "$0" && "$1" "$2" && cat levels.dat >"$3.second"' \
    "$small" "$updater" "$scratch/small-shipped" "$scratch/small" || fail "the small file system run failed"
  first=$(cat "$scratch/small.first")
  [ $((first % 255)) -eq 0 ] && [ "$first" -gt 0 ] && [ "$first" -lt $((shipped_count * 255)) ] ||
    fail "a full file system left $first bytes"
  cmp -s "$scratch/small-shipped/levels.dat" "$scratch/small.second" || fail "the next start did not complete the file"
fi

# The game's own start goes through too: without a display, one line and 1.
run 1 env -u DISPLAY XDG_DATA_HOME="$scratch/data" "$launcher"
[ "$(cat "$scratch/stderr")" = "farbstapel: cannot open the game window: DISPLAY is not set" ] ||
  fail "without a display the game said '$(cat "$scratch/stderr")'"
# The level tool lies beside the launcher with its manual page, and draws
# with the installed tiles wherever it is started.
tool="$prefix/games/farbstapel-levels"
[ -x "$tool" ] || fail "no farbstapel-levels in games"
tool_manual="$prefix/share/man/man6/farbstapel-levels.6.gz"
[ -f "$tool_manual" ] || fail "no manual page of farbstapel-levels"
if command -v groff >/dev/null; then
  [ -z "$(zcat "$tool_manual" | groff -man -Tutf8 -ww -z 2>&1)" ] || fail "groff warns on farbstapel-levels.6"
fi
(cd "$scratch" && "$tool" render 31212022210000 "$scratch/one.png" 2>"$scratch/stderr") ||
  fail "the installed tool drew nothing: $(cat "$scratch/stderr")"
[ -s "$scratch/one.png" ] || fail "the installed tool wrote no picture"

# --pack: the pack's levels in its own folder in the pack's order, with the
# shipped tiles and the player's progress; played again, nothing twice.
pack_home="$scratch/pack-data"
printf 'farbstapel pack 1\ntitle: Zwei\nlevel: 0121300010300\nlevel: 31212022210000\n' >"$scratch/zwei.pack"
run 0 env XDG_DATA_HOME="$pack_home" "$launcher" --pack "$scratch/zwei.pack" export 1
[ "$out" = "Level-1: 0121300010300" ] || fail "the pack's first level reads '$out'"
pack_folder="$pack_home/farbstapel/packs/zwei"
[ "$(stat -c %s "$pack_folder/levels.dat")" -eq 510 ] || fail "the pack's folder does not hold its two levels"
[ "$(readlink -f "$pack_folder/progress.txt")" = "$pack_home/farbstapel/progress.txt" ] ||
  fail "the pack is not played with the player's progress"
for name in "${shipped_files[@]}"; do
  [ "$name" = levels.dat ] || cmp -s "$shared/$name" "$pack_folder/$name" || fail "the pack's folder lacks $name"
done
run 0 env XDG_DATA_HOME="$pack_home" "$launcher" --pack "$scratch/zwei.pack" export 2
[ "$out" = "Level-2: 31212022210000" ] || fail "the pack's second level reads '$out'"
[ "$(stat -c %s "$pack_folder/levels.dat")" -eq 510 ] || fail "a pack played again added its levels twice"
status=0
env XDG_DATA_HOME="$pack_home" "$launcher" --pack "$scratch/none.pack" 2>"$scratch/stderr" || status=$?
[ "$status" -eq 2 ] && grep -q 'needs a pack file' "$scratch/stderr" || fail "a missing pack gave $status"

echo "install tree and launcher: ok"
