#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $TAVIK_BUILD_DIR); with target names
# (e.g. "demo"), only those targets and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAVIK_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j"${TAVIK_BUILD_JOBS:-$(nproc)}" ${1:+--target "$@"}
