#!/usr/bin/env bash
# The browser build's test, run by CTest from the native build: configures and builds the
# web preset into one fixed folder (a second suite finds it built and only re-checks it),
# installs playwright-core there from web/package-lock.json, and runs one of the page's
# tests, web/play-test.mjs unless named (the web build installs its own tools from web/tools).
#   web/run-test.sh CHROMIUM OUT_DIR [TEST=play-test.mjs]    (CRITTER_WEB_BUILD_DIR overrides build/web)
set -euo pipefail
chromium=$1
out=$2
script=${3:-play-test.mjs}
cd "$(dirname "$0")/.."
build=${CRITTER_WEB_BUILD_DIR:-build/web}
# Debian's Emscripten runs its JavaScript tools with the node modules Debian ships.
export NODE_PATH=/usr/share/nodejs
[ -f "$build/CMakeCache.txt" ] || cmake --preset web -B "$build" >/dev/null
# As many jobs as cores this process may use (nproc heeds taskset); Emscripten's own pools and
# Binaryen's optimiser count the machine's cores instead, so they are told the same number.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export EMCC_CORES=$jobs BINARYEN_CORES=$jobs
cmake --build "$build" -j "$jobs"

npm_dir=$build/web-npm
if ! cmp -s web/package-lock.json "$npm_dir/.installed-lock" ||
   [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  mkdir -p "$npm_dir"
  cp web/package.json web/package-lock.json web/.npmrc "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json "$npm_dir/.installed-lock"
fi
NODE_PATH=$npm_dir/node_modules exec node "web/$script" --dir "$build" --out "$out" \
  --chromium "$chromium"
