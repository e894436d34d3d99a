#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $TAVIK_BUILD_DIR); with target names
# (e.g. "demo"), only those targets and what they need. TAVIK_SANITIZE=1 builds with the address
# and undefined-behaviour sanitizers, into build-asan unless TAVIK_BUILD_DIR names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${TAVIK_SANITIZE:-0}" = 1 ]; then
    build=${TAVIK_BUILD_DIR:-build-asan}
    sanitize=ON
else
    build=${TAVIK_BUILD_DIR:-build}
    sanitize=OFF
fi
# The layering test reads CMake's code model: its file API answers a query made before it runs.
mkdir -p "$build/.cmake/api/v1/query" && touch "$build/.cmake/api/v1/query/codemodel-v2"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_SANITIZE=$sanitize > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j"${TAVIK_BUILD_JOBS:-$(nproc)}" ${1:+--target "$@"}
