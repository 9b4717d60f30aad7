#!/usr/bin/env bash
# The Debian package, in three steps that share the .deb:
#   build      cpack makes it; its name, contents, dependencies, version
#              and lintian's verdict
#   extracted  dpkg-deb -x into a scratch folder; the launcher from there
#              opens the window with its icon, and Escape ends it
#   installed  dpkg -i, /usr/games/farbstapel under X, Escape, dpkg -r, and
#              no file of the package left (root only, else skipped)
#
#   tests/package/package_test.sh <step> <build dir> <package dir> <probe>
set -euo pipefail
step=$1
build=$2
packages=$3
probe=$4
scratch=$(mktemp -d)
game=""
cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^set(FARBSTAPEL_APP_ID \(.*\))$/\1/p' "$(dirname "$0")/../../install/CMakeLists.txt")
deb="$packages/farbstapel_${version}_amd64.deb"

# play <launcher> [env...]: starts the launcher, waits for its window, checks
# the icon's sizes, presses Escape and wants status 0.
play() {
  local launcher=$1 window sizes status=0
  shift
  env "$@" "$launcher" 2>"$scratch/stderr" &
  game=$!
  window=$("$probe" window "$game" 30000) || fail "$launcher opened no window: $(cat "$scratch/stderr")"
  sizes=$("$probe" icon "$window") || fail "the window has no _NET_WM_ICON"
  [ "$sizes" = "16x16 32x32 64x64" ] || fail "_NET_WM_ICON holds $sizes"
  xdotool windowfocus --sync "$window" key Escape
  wait "$game" || status=$?
  game=""
  [ "$status" -eq 0 ] || fail "$launcher ended with $status after Escape: $(cat "$scratch/stderr")"
}

build_package() {
  rm -rf "$packages"
  mkdir -p "$packages"
  cpack --config "$build/CPackConfig.cmake" -B "$packages" >"$packages/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$packages/cpack.log")"
  [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$packages")"

  dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/contents"
  for path in usr/games/farbstapel usr/lib/games/farbstapel/farbstapel usr/lib/games/farbstapel/farbstapel-update \
    usr/share/games/farbstapel/levels.dat \
    usr/share/games/farbstapel/b1.bmp usr/share/applications/farbstapel.desktop \
    "usr/share/metainfo/$app_id.metainfo.xml" usr/share/man/man6/farbstapel.6.gz \
    usr/share/doc/farbstapel/copyright usr/share/doc/farbstapel/changelog.gz \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/farbstapel.png; do
    grep -qx "\./$path" "$scratch/contents" || fail "the package holds no /$path"
  done

  # dpkg-shlibdeps names the X libraries the game links, and no image
  # library: the icon is built in.
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libc6 libx11-6 libxext6; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library: $depends"
  done
  [[ $depends != *libpng* ]] || fail "the game links libpng: $depends"

  # One version: the package, the manual page, the metainfo and the changelog.
  dpkg-deb -x "$deb" "$scratch/root"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package has version $(dpkg-deb -f "$deb" Version)"
  zcat "$scratch/root/usr/share/man/man6/farbstapel.6.gz" | head -n 1 | grep -q "\"Farbstapel $version\"" ||
    fail "the manual page does not show $version"
  grep -q "<release version=\"$version\"" "$scratch/root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo does not release $version"
  [ "$(zcat "$scratch/root/usr/share/doc/farbstapel/changelog.gz" | head -n 1 | cut -d' ' -f2)" = "($version)" ] ||
    fail "the changelog does not start with $version"

  # No error and no warning (docs/installing.md says why none are accepted).
  lintian "$deb" >"$scratch/lintian" 2>&1 || fail "lintian failed: $(cat "$scratch/lintian")"
  if grep -E '^[EW]: ' "$scratch/lintian"; then
    fail "lintian reports the errors or warnings above"
  fi
}

play_extracted() {
  [ -f "$deb" ] || fail "no package: the step 'build' makes it"
  dpkg-deb -x "$deb" "$scratch/root"
  play "$scratch/root/usr/games/farbstapel" XDG_DATA_HOME="$scratch/data"
  cmp -s "$scratch/root/usr/share/games/farbstapel/levels.dat" "$scratch/data/farbstapel/levels.dat" ||
    fail "the player's folder did not get the shipped levels"
}

install_and_remove() {
  [ "$(id -u)" -eq 0 ] || skip "installing the package with dpkg -i needs root"
  [ -f "$deb" ] || fail "no package: the step 'build' makes it"
  # One installation at a time, across every build tree on this machine.
  exec 9>/var/lock/farbstapel-package-test.lock
  flock 9
  if dpkg-query -W -f='${Status}' farbstapel 2>/dev/null | grep -q ' installed'; then
    skip "a farbstapel package is installed already; this test leaves it alone"
  fi
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||' | grep -v '/$' >"$scratch/files"
  trap 'dpkg -r farbstapel >/dev/null 2>&1 || true; cleanup' EXIT
  dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$scratch/dpkg.log")"
  while read -r file; do
    [ -e "$file" ] || fail "dpkg -i left out $file"
  done <"$scratch/files"

  play /usr/games/farbstapel -u XDG_DATA_HOME HOME="$scratch/home"
  [ -s "$scratch/home/.local/share/farbstapel/levels.dat" ] || fail "no level file in the player's folder"

  dpkg -r farbstapel >"$scratch/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$scratch/dpkg.log")"
  trap cleanup EXIT
  while read -r file; do
    [ ! -e "$file" ] || fail "dpkg -r left $file"
  done <"$scratch/files"
  for folder in /usr/lib/games/farbstapel /usr/share/games/farbstapel /usr/share/doc/farbstapel; do
    [ ! -e "$folder" ] || fail "dpkg -r left $folder"
  done
}

case $step in
build) build_package ;;
extracted) play_extracted ;;
installed) install_and_remove ;;
*) fail "unknown step $step" ;;
esac
echo "package $step: ok"
