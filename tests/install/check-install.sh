#!/usr/bin/env bash
# The installed game: installs a build tree into a fresh prefix, moves that prefix elsewhere
# (any prefix must work), and checks the layout (games/ and share/games/, as Debian keeps
# games), the manual page against --help, the headless game run from it with its own assets,
# the launcher entry and AppStream metadata (with their validators when present) and, when a
# display or Xvfb is at hand, the window's title, class and icon.
#   check-install.sh BUILD_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --window ]; then
  # Run by run-under-xvfb.sh, so $DISPLAY is set: the installed game in a window, read by xprop.
  game=$2 work=$3
  ALSOFT_DRIVERS=null "$game" --frames 300 --prefs "$work/window-prefs" &
  pid=$!
  # The window is mapped as it is made and its icon set a moment later; on a software
  # rasteriser the first window is replaced by one without multisampling, so each try looks
  # the window up again.
  found=
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^Critter Link$' 2>/dev/null | tail -n1) || wid=
    if [ -n "$wid" ] && xprop -id "$wid" WM_CLASS _NET_WM_ICON >"$work/xprop.txt" 2>/dev/null &&
      grep -q '^_NET_WM_ICON(CARDINAL)' "$work/xprop.txt"; then
      found=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "no window named 'Critter Link' with an icon appeared" >&2; kill "$pid" 2>/dev/null; exit 1; }
  wait "$pid"
  grep -q 'WM_CLASS(STRING) = "critter-link", "app.critterlink.game"' "$work/xprop.txt" ||
    { echo "wrong window class:" >&2; grep WM_CLASS "$work/xprop.txt" >&2; exit 1; }
  for size in 16 32 48 64 128; do
    grep -q "Icon ($size x $size)" "$work/xprop.txt" ||
      { echo "the window icon has no ${size}x$size picture" >&2; exit 1; }
  done
  exit 0
fi

build=$(cd "$1" && pwd)
work=$2
fail() { echo "check-install: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
cmake --install "$build" --prefix "$work/staged" --strip >"$work/install.log"
id=app.critterlink.game
# A prefix whose bin is on no desktop's PATH gets a launcher that names the program in full.
exec_line=$(grep '^Exec=' "$work/staged/share/applications/$id.desktop")
# (A work folder with characters the entry quotes is left to the table below.)
if [[ ! "$work" =~ [^A-Za-z0-9/._+-] ]] && [ "$exec_line" != "Exec=$work/staged/games/critter-link" ]; then
  fail "the launcher from a non-standard prefix says $exec_line, not Exec=$work/staged/games/critter-link"
fi
[ -x "$work/staged/games/critter-link" ] || fail "no installed program at $work/staged/games"
mkdir -p "$work/moved" && mv "$work/staged" "$work/moved/prefix"
prefix=$work/moved/prefix

assets=$prefix/share/games/critter-link
for f in games/critter-link share/games/critter-link/manifest.txt \
  share/games/critter-link/font/Quicksand-Bold.ttf share/games/critter-link/app-icon/48.png \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/man/man6/critter-link.6.gz \
  share/doc/critter-link/NOTICE share/doc/critter-link/copyright \
  share/doc/critter-link/changelog.gz share/doc/critter-link/licenses/Apache-2.0.txt; do
  [ -s "$prefix/$f" ] || fail "$f is missing from the installed tree"
done
# Every font the game draws with, the subset ones as copies.
while read -r f _; do
  [ -s "$assets/font/$f" ] || fail "font/$f, listed in font/fonts.txt, is missing from the installed tree"
done <"$assets/font/fonts.txt"
for d in Images1 Images2 icons ui sounds; do
  [ -n "$(ls -A "$assets/$d" 2>/dev/null)" ] || fail "share/games/critter-link/$d is empty"
done
[ ! -e "$prefix/bin" ] && [ ! -e "$prefix/share/critter-link" ] ||
  fail "something was installed in bin/ or share/critter-link/, beside the games layout"
[ ! -e "$assets/.stamp" ] || fail "the build's stamp was installed"
# The font is fonts-quicksand's own file, linked by its full path so the prefix can move.
font_link=$(readlink "$assets/font/Quicksand-Bold.ttf") || fail "the installed font is a copy, not a link"
[ "$font_link" = /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf ] ||
  fail "the font links to $font_link, not to fonts-quicksand's Quicksand-Bold.ttf"
# The manifest lists exactly the installed assets, each as installed (coreutils checks the
# digests, apart from the game's own reader).
(cd "$assets" && find . \( -type f -o -type l \) ! -name manifest.txt | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
awk 'NR > 1 { print $3 }' "$assets/manifest.txt" >"$work/listed.txt"
diff -u "$work/listed.txt" "$work/installed.txt" >&2 ||
  fail "the manifest does not list exactly the installed assets"
awk 'NR > 1 { print $1 "  " $3 }' "$assets/manifest.txt" | (cd "$assets" && sha256sum --quiet --strict -c) >&2 ||
  fail "an installed asset is not as its manifest lists it"
[ ! -e "$assets/licenses" ] || fail "the licences belong under share/doc"
# Each hicolor PNG is as large as its folder says: width and height from the PNG header.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -s "$png" ] || fail "no ${size}x$size icon"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x$size" ] || fail "the ${size}x$size icon is $dims"
done
if grep -qF "$build" "$prefix/games/critter-link"; then
  fail "the installed program names the build tree $build"
fi

# The launcher entry names an installed icon; its Exec, by prefix (a package's install
# through DESTDIR included): the bare name from a bin on every PATH, else the full path in
# the entry's own quoting, which the validator must accept.
desktop=$prefix/share/applications/$id.desktop
icon=$(sed -n 's/^Icon=//p' "$desktop")
while IFS='|' read -r at want; do
  rm -rf "$work/dest"
  DESTDIR=$work/dest cmake --install "$build" --prefix "$at" >"$work/dest.log" ||
    fail "cmake --install to $at failed: $(cat "$work/dest.log")"
  entry=$work/dest$at/share/applications/$id.desktop
  got=$(grep '^Exec=' "$entry")
  [ "$got" = "Exec=$want" ] || fail "the launcher installed to $at says $got, not Exec=$want"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry for $at"
  fi
  echo "check-install: $at: $got"
done <<'TABLE'
/usr|critter-link
/usr/local|critter-link
/opt/critter-link|/opt/critter-link/games/critter-link
/opt/Critter Link|"/opt/Critter Link/games/critter-link"
/opt/a$b"c%d|"/opt/a\\$b\\"c%%d/games/critter-link"
TABLE
rm -rf "$work/dest"
[ "$icon" = "$id" ] || fail "Icon=$icon is not the installed icon's name $id"
grep -q '^Categories=Game;LogicGame;$' "$desktop" || fail "the entry is not in Game;LogicGame;"

# Menus and software centres show the game in each shipped language.
for code in $(grep -v "^#" "$here/../../po/LINGUAS"); do
  for key in GenericName Comment Keywords; do
    grep -q "^$key\[$code\]=." "$desktop" || fail "the entry has no $key[$code]"
  done
  lang=$(echo "$code" | tr _ -)
  for tag in summary p li caption; do
    grep -q "<$tag xml:lang=\"$lang\">" "$prefix/share/metainfo/$id.metainfo.xml" ||
      fail "the metainfo has no <$tag> in $lang"
  done
done

# The metadata's newest release is the program's version.
version=$("$prefix/games/critter-link" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's releases do not list version $version"

# The manual page says what --help says: its name line, and each option with its text.
zcat "$prefix/share/man/man6/critter-link.6.gz" | sed -e 's/\\-/-/g' -e 's/\\f[BIR]//g' >"$work/man.txt"
grep -qx 'critter-link - tile-matching puzzle with animal pictures' "$work/man.txt" ||
  fail "the manual page has no NAME line for critter-link"
grep -qx '\.TH CRITTER-LINK "6" .*"critter-link '"$version"'" "Games"' "$work/man.txt" ||
  fail "the manual page is not section 6 of critter-link $version"
"$prefix/games/critter-link" --help >"$work/help.txt"
options=0
while read -r option text; do
  grep -qx -- "$option\( .*\)\{0,1\}" "$work/man.txt" || fail "the manual page lacks $option"
  grep -qxF -- "$text" "$work/man.txt" || fail "the manual page's $option does not say: $text"
  options=$((options + 1))
done < <(sed -n 's/^  \(--[a-z-]*\)\( [A-Za-z]*\)\{0,1\}  *\(.*\)$/\1 \3/p' "$work/help.txt")
[ "$options" -ge 10 ] || fail "read only $options options from --help"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
  echo "check-install: desktop-file-validate not installed, entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
else
  echo "check-install: appstreamcli not installed, metainfo not validated"
fi

# From another folder, so nothing is found relative to the working directory.
(cd "$work" && ALSOFT_DRIVERS=null "$prefix/games/critter-link" --headless --autoplay --levels 1 \
  --seed 1 --prefs "$work/prefs" >"$work/run.json" 2>"$work/run.err") ||
  { cat "$work/run.err" >&2; fail "the installed game's headless run failed"; }
grep -q '"levels_won":1' "$work/run.json" || fail "the installed game did not win its level: $(cat "$work/run.json")"
if grep -qi error "$work/run.err"; then cat "$work/run.err" >&2; fail "the headless run logged an error"; fi

if [ -n "${DISPLAY:-}" ] || command -v Xvfb >/dev/null; then
  "$here/../window/run-under-xvfb.sh" "$0" --window "$prefix/games/critter-link" "$work" ||
    fail "the installed game's window check failed"
else
  echo "check-install: no display and no Xvfb, window not checked"
fi
echo "check-install: $prefix is a complete install"
