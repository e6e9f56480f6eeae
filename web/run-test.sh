#!/usr/bin/env bash
# The browser build's tests, run by CTest from the native build: configures and builds the
# web preset into one fixed folder (a second suite finds it built and only re-checks it),
# installs the browser drivers there from web/package-lock.json, and runs one of its tests on
# the page (the web build installs its own tools from web/tools). Tests started together take
# turns at the build and the install, then run side by side on the one built site. play,
# update and failure run in Chromium; firefox and webkit run the play test's core in that
# engine, whose BROWSER may be "-" for the one on PATH (MiniBrowser: WebKitGTK's own).
#   web/run-test.sh play|update|failure CHROMIUM OUT_DIR    (CRITTER_WEB_BUILD_DIR overrides build/web)
#   web/run-test.sh firefox|webkit BROWSER|- OUT_DIR
set -euo pipefail
test=$1
browser=$2
out=$3
cd "$(dirname "$0")/.."
build=${CRITTER_WEB_BUILD_DIR:-build/web}
# Debian's Emscripten runs its JavaScript tools with the node modules Debian ships.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$build"
exec 9>"$build/.run-test.lock"
flock 9
[ -f "$build/CMakeCache.txt" ] || cmake --preset web -B "$build" >/dev/null
# As many jobs as cores this process may use (nproc heeds taskset); Emscripten's own pools and
# Binaryen's optimiser count the machine's cores instead, so they are told the same number.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export EMCC_CORES=$jobs BINARYEN_CORES=$jobs
cmake --build "$build" -j "$jobs"

npm_dir=$build/web-npm
if ! cmp -s web/package-lock.json "$npm_dir/.installed-lock" ||
   [ ! -d "$npm_dir/node_modules/playwright-core" ] || [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  mkdir -p "$npm_dir"
  cp web/package.json web/package-lock.json web/.npmrc "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$npm_dir/.installed-lock"
fi
flock -u 9
exec 9>&-
export NODE_PATH=$npm_dir/node_modules
case "$test" in
  play | update | failure | first-visit | held-tap) exec node "web/$test-test.mjs" --dir "$build" --out "$out" --chromium "$browser" ;;
  firefox | webkit)
    given=()
    [ "$browser" = - ] || given=(--browser "$browser")
    exec node web/engine-test.mjs --engine "$test" --dir "$build" --out "$out" "${given[@]}" ;;
  *) echo "run-test.sh: no test \"$test\" (play, update, failure, first-visit, held-tap, firefox, webkit)" >&2; exit 2 ;;
esac
