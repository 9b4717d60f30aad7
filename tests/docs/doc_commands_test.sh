#!/usr/bin/env bash
# The commands of README.md and docs/ work as written from a fresh clone.
# Every command there, in a ```sh or ```console block or as inline code that
# starts with a command, has a line in the table below: run as written, run
# in the concrete form given (a placeholder filled in, a folder made first),
# or skipped with the reason. A command missing from the table, or a line of
# the table no page holds any more, fails. The runs take place in a copy of
# the tree's files at $HOME/farbstapel in a scratch folder, as a clone at
# ~/farbstapel would be, with the tools of this build on PATH; a ```console
# block runs its $ lines in a fresh folder and compares what they print.
# The source tree must be left as it was.
# Usage: doc_commands_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# documented command <TAB> action: "run", "run: <shell line>" or "skip: <why>".
# Runs go in this order, from the copy's top folder.
read -r -d '' table <<'TABLE' || true
./play export 1	run
./play	skip: starts the game window; the play tests start it under Xvfb
./test	skip: the whole suite, of which this test is one
FARBSTAPEL_SCALE=2 ./play	skip: starts the game window; the scale tests cover the factor
./play import	skip: the command word, told in full by console-commands.md
./play export	skip: the command word, told in full by console-commands.md
cd ~/my-levels	skip: run with the line after it
~/farbstapel/build/play/src/farbstapel export 1	run: mkdir -p ~/my-levels && cd ~/my-levels && ~/farbstapel/build/play/src/farbstapel export 1
/usr/lib/games/farbstapel/farbstapel export 1	skip: needs the package installed in /usr
/usr/local/lib/games/farbstapel/farbstapel export 1	skip: needs an installation in /usr/local
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFARBSTAPEL_TESTS=OFF	run
cmake --build build/release	run
sudo cmake --install build/release	run: DESTDIR="$HOME/stage" cmake --install build/release >/dev/null
cmake --install	skip: the command above, without its build folder
farbstapel	skip: starts the game window; play_install runs the installed launcher
farbstapel export 1	run: PATH="$HOME/stage/usr/local/games:$PATH" farbstapel export 1
farbstapel import 31212022210000	run: PATH="$HOME/stage/usr/local/games:$PATH" farbstapel import 31212022210000
cpack --config build/release/CPackConfig.cmake -B build/release/package	run
sudo dpkg -i build/release/package/farbstapel_*_amd64.deb	skip: installs into the system; package_deb_installed does it and removes it again
dpkg-deb -x	skip: names what package_deb_extracted does
dpkg -i	skip: names what package_deb_installed does
dpkg -r	skip: names what package_deb_installed does
man 6 farbstapel	skip: reads the installed manual page; the package tests render it
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo	skip: the build this test runs in is made so
cmake --build build/test	skip: the build this test runs in is made so
ctest --test-dir build/test --output-on-failure	skip: runs this test
ctest -LE nosan	skip: runs this test
. tools/xvfb.sh; start_xvfb 120	run: . tools/xvfb.sh; start_xvfb 120; kill "$xvfb_pid"
cmake --build build/<dir> --target farbstapel-levels	run: cmake --build build/play --target farbstapel-levels
farbstapel-levels solve 31212022210000	run
farbstapel-levels check data/levels.dat	run
farbstapel-levels table data/levels.dat --title 'The shipped levels' > docs/levels.md	run: farbstapel-levels table data/levels.dat --title 'The shipped levels' > docs/levels.md && git diff --no-index --exit-code "$src/docs/levels.md" docs/levels.md
farbstapel-levels table data/levels.dat --title 'The shipped levels'	skip: the command above
farbstapel-levels sheet data/levels.dat levels.png	run
farbstapel-levels check ~/.local/share/farbstapel/levels.dat --proofs mine.proofs	run: mkdir -p ~/.local/share/farbstapel && cp data/levels.dat ~/.local/share/farbstapel/ && for seed in 1 2 3 4 5 6; do level=$(farbstapel-levels generate --kind Leicht --seed $seed | sed -n 's/^level: //p'); (cd ~/.local/share/farbstapel && ~/farbstapel/build/play/src/farbstapel import "$level" >/dev/null); done && farbstapel-levels check ~/.local/share/farbstapel/levels.dat --proofs mine.proofs
farbstapel-levels pack ~/.local/share/farbstapel/levels.dat --from 121 --to 126 --output six.pack --title 'Sechs von Anna' --author Anna	run
farbstapel-levels sort six.pack --output six.pack --proofs mine.proofs	run
farbstapel-levels sheet six.pack six.png --proofs mine.proofs	run
farbstapel --pack six.pack	skip: starts the game window; play_install runs the launcher's --pack
farbstapel-levels add six.pack ~/.local/share/farbstapel/levels.dat	run
farbstapel --pack PACK	skip: the form of the command above
farbstapel pack N	skip: a pack's first line, not a command
farbstapel proofs 1	skip: a proof file's first line, not a command
farbstapel-levels add	skip: the command word, run above with its files
farbstapel-levels pack	skip: the command word, run above with its file
bench/level_tool_figures.sh BEFORE AFTER	skip: a benchmark of minutes, run by hand for figures
bench/solver_regression_figures.sh OLDER [NEWER]	skip: a benchmark of an hour, run by hand for figures
cmake --install build/play	run: DESTDIR="$HOME/stage-play" cmake --install build/play >/dev/null
farbstapel-levels render 0121300010300 level.png --level 2	run
farbstapel-levels generate --output data/levels.dat	skip: minutes of CPU; the test levels_generate_writes_the_shipped_file runs it
farbstapel journal 3f09a1c27b5e6d48	skip: a line of progress.txt and its journal, not a command
farbstapel-levels generate --kind Schwer --seed 42	run
farbstapel-levels generate --daily 2024-05-01	run
farbstapel-levels generate --id Eigene-S4x5+2z12-18-7	run
farbstapel-levels generate --id Mittel-48213	run
farbstapel-levels check	skip: the command word, run above with its file
farbstapel-tiles .	run: farbstapel-tiles . > /dev/null
farbstapel-tiles <source tree>	skip: the command above
tools/check-format.sh --fix	run: tools/check-format.sh --fix > /dev/null
tools/docs/readme_tables.sh build/test	run: tools/docs/readme_tables.sh --check "$build"
tools/docs/readme_tables.sh BUILD_DIR	skip: the command above
bench/game_figures.sh [build dir]	skip: a benchmark of minutes, run by hand for figures
farbstapel progress 2	skip: a file's first line, not a command
farbstapel: cannot open the game window on display :0	skip: a line the game prints
TABLE

# The commands the pages hold, but for the transcripts' (run below): lines
# of sh blocks without their comments, and inline code that starts with a
# command.
documented() {
  local page
  for page in "$src/README.md" "$src"/docs/*.md; do
    awk -v page="${page#"$src"/}" '
      /^```/ { fence = fence ? "" : substr($0, 4); next }
      fence == "sh" { sub(/[ \t]+#.*$/, ""); if ($0 != "") print; next }
      fence != "" { next }
      {
        line = $0
        while (match(line, /`[^`]+`/)) {
          code = substr(line, RSTART + 1, RLENGTH - 2)
          line = substr(line, RSTART + RLENGTH)
          if (code ~ /^(\.\/play|\.\/test|\. |\(cd |cd |sudo |cmake |ctest |cpack |dpkg|man |farbstapel|tools\/|bench\/|~\/|\/usr\/|[A-Z_]+=)/ && code ~ / /)
            print code
        }
      }' "$page"
  done | sort -u
}
documented > "$scratch/documented"
cut -f1 <<< "$table" | sort -u > "$scratch/tabled"
if ! diff "$scratch/documented" "$scratch/tabled" > "$scratch/difference"; then
  sed -n 's/^< /not in the table: /p; s/^> /in the table, on no page: /p' "$scratch/difference" >&2
  fail "the table of commands and the pages differ"
fi

# A copy of the files a clone holds, committed or not.
export HOME="$scratch/home"
clone="$HOME/farbstapel"
mkdir -p "$clone"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$clone" 2>/dev/null) ||
  fail "cannot copy the tree's files"
unset XDG_DATA_HOME CDPATH
export PATH="$build/tools/levels:$build/tools/tiles:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=4
before=$(git -C "$src" status --porcelain)

export src build
while IFS=$'\t' read -r command action; do
  case $action in
  skip:*) continue ;;
  run) line=$command ;;
  run:*) line=${action#run: } ;;
  *) fail "no action for: $command" ;;
  esac
  echo "== $command"
  (cd "$clone" && bash -c "$line") > "$scratch/out" 2>&1 || { cat "$scratch/out" >&2; fail "$command"; }
  tail -n 3 "$scratch/out"
done <<< "$table"

# The transcripts: those of a page in turn in one fresh folder, with the
# game built above as farbstapel.
mkdir -p "$scratch/bin"
ln -s "$clone/build/release/src/farbstapel" "$scratch/bin/farbstapel"
for page in "$src/README.md" "$src"/docs/*.md; do
  awk '/^```console$/ { n++; inside = 1; next } /^```/ { inside = 0 } inside { print n "\t" $0 }' "$page" > "$scratch/blocks"
  folder=$(mktemp -d -p "$scratch")
  for n in $(cut -f1 "$scratch/blocks" | sort -un); do
    sed -n "s/^$n\t//p" "$scratch/blocks" > "$scratch/expected"
    while IFS= read -r line; do
      [ "${line#\$ }" != "$line" ] || continue
      printf '%s\n' "$line"
      (cd "$folder" && PATH="$scratch/bin:$PATH" bash -c "${line#\$ }") || true
    done < "$scratch/expected" > "$scratch/got"
    echo "== ${page#"$src"/}, transcript $n"
    diff -u "$scratch/expected" "$scratch/got" || fail "${page#"$src"/}: transcript $n prints otherwise"
  done
done

[ "$(git -C "$src" status --porcelain)" = "$before" ] || fail "the source tree changed"
echo "every command of the pages ran"
