#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Starts a private Firebird
# server on loopback for the multi-user tests and stops it at the end. Exits non-zero on any
# failure. TAVIK_SANITIZE=1: the same suite built with the address and undefined-behaviour
# sanitizers (into build-asan); a finding fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The lines a change touches follow .clang-format: those changed since the merge base with main,
# and those not committed yet (on a fresh clone of main that base is HEAD itself). The rest of
# the tree is left as it is. TAVIK_FORMAT_CHECK=0 leaves the check out.
if [ "${TAVIK_FORMAT_CHECK:-1}" = 1 ] && git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    base=$(git merge-base HEAD main 2>/dev/null || git merge-base HEAD origin/main 2>/dev/null || git rev-parse HEAD)
    format=$(git clang-format --diff --extensions c,cc,cpp,cxx,h,hh,hpp,hxx,inl,ipp "$base" 2>&1 || true)
    if ! grep -qE '^(no modified files to format|clang-format did not modify any files)' <<<"$format"; then
        printf '%s\n' "$format"
        echo "The lines changed since $base do not follow .clang-format (git clang-format $base formats them)." >&2
        exit 1
    fi
fi

bash scripts/build.sh
if [ "${TAVIK_SANITIZE:-0}" = 1 ]; then
    build=$(realpath "${TAVIK_BUILD_DIR:-build-asan}")
    # Leaks are not looked for: the Firebird client and Qt keep their caches until exit.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
    build=$(realpath "${TAVIK_BUILD_DIR:-build}")
fi

# A free port for the private server (from TAVIK_TEST_FB_PORT, default 3057, upwards).
port=${TAVIK_TEST_FB_PORT:-3057}
while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
serverdir="$build/fbtest-server"
trap 'bash scripts/fbserver.sh stop "$serverdir" || true' EXIT
bash scripts/fbserver.sh start "$serverdir" "$port" > "$build/fbtest-server.env"
while IFS= read -r line; do export "$line"; done < "$build/fbtest-server.env"
echo "Firebird test server on $TAVIK_TEST_FB_SERVER"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"${TAVIK_TEST_JOBS:-$(nproc)}" --timeout 600
