#!/usr/bin/env bash
# The Debian package: packs a build tree with cpack as the README does, checks its control
# fields, layout, copyright and changelog, runs the game unpacked from it, and has lintian
# (when installed) find no error and no warning in it.
#   check-package.sh BUILD_DIR WORK_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$2
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/critter-link_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -s "${debs[0]}" ] || fail "cpack made no single critter-link .deb"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$("$build/critter-link" --version | awk '{print $2}')
[ "$(field Version)" = "$version" ] || fail "the package's version $(field Version) is not $version"
[ "$(field Section)" = games ] || fail "the package is in section $(field Section), not games"
field Depends | tr ',' '\n' | grep -qx ' *fonts-quicksand' ||
  fail "the package does not depend on fonts-quicksand: $(field Depends)"
field Recommends | tr ',' '\n' | grep -qx ' *xdg-utils' ||
  fail "the package does not recommend xdg-utils: $(field Recommends)"

# Everything under /usr, the program in /usr/games and nothing in /usr/bin or /usr/local.
dpkg-deb -c "$deb" | awk '$6 != "./" {print $6}' | sed 's|^\./|/|' >"$work/contents.txt"
grep -vq '^/usr/' "$work/contents.txt" && fail "the package installs outside /usr: $(grep -v '^/usr/' "$work/contents.txt" | head -n3)"
grep -qx /usr/games/critter-link "$work/contents.txt" || fail "the program is not /usr/games/critter-link"
if grep -E '^/usr/(bin|local)/' "$work/contents.txt" >&2; then fail "files in /usr/bin or /usr/local"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/critter-link
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
# Every asset folder the package ships has a Files paragraph of its own.
for d in $(cd "$root/usr/share/games/critter-link" && find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||'); do
  grep -Eq "^(Files:)? +usr/share/games/critter-link/$d/\\*\$|^Files: usr/share/games/critter-link/$d/\\*" "$doc/copyright" ||
    fail "the copyright file has no Files paragraph for usr/share/games/critter-link/$d"
done
zcat "$doc/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not version $version"

# The unpacked game, with the font from this machine's fonts-quicksand where the package's link
# expects it, runs from its own place.
font=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
target=$(readlink "$root/usr/share/games/critter-link/font/Quicksand-Bold.ttf") ||
  fail "the package ships a copy of the font instead of a link to fonts-quicksand's"
[ "$(realpath -m "$root/usr/share/games/critter-link/font/$target")" = "$root$font" ] ||
  fail "the font links to $target, not to fonts-quicksand's $font"
mkdir -p "$root$(dirname "$font")" && ln -s "$font" "$root$font"
(cd "$work" && ALSOFT_DRIVERS=null "$root/usr/games/critter-link" --headless --frames 5 \
  --prefs "$work/prefs" >"$work/run.json" 2>"$work/run.err") ||
  { cat "$work/run.err" >&2; fail "the packaged game's headless run failed"; }
grep -q '"frames":5' "$work/run.json" || fail "the packaged game did not run 5 frames: $(cat "$work/run.json")"

if command -v lintian >/dev/null; then
  # Tags of every severity, so the log shows what is left; only errors and warnings fail.
  lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
  cat "$work/lintian.txt"
  if grep -E '^[EW]: ' "$work/lintian.txt" >/dev/null; then fail "lintian finds errors or warnings"; fi
  grep -v 'running with root privileges' "$work/lintian.err" >&2 && fail "lintian did not run cleanly"
else
  echo "check-package: lintian not installed, package not linted"
fi
echo "check-package: $deb is a clean package"
