#!/usr/bin/env bash
# Builds the project (scripts/build.sh) and the Debian package tavik_<version>_amd64.deb from it;
# prints the package's path. The package lands in build/ (or $TAVIK_BUILD_DIR), or in the folder
# given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh > /dev/null
build=$(realpath "${TAVIK_BUILD_DIR:-build}")
out=$(realpath -m "${1:-$build}")
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > "$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"
ls "$out"/tavik_*_amd64.deb
