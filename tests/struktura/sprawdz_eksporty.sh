#!/usr/bin/env bash
# The host finds the module by its entry points; a library must export those and nothing else.
#   sprawdz_eksporty.sh LIBRARY SYMBOL...
set -euo pipefail
lib=${1:?library}
shift
expected=$(printf '%s\n' "$@" | sort)
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort)
if [[ "$actual" != "$expected" ]]; then
    echo "FAIL: $lib exports:" >&2
    diff <(echo "$expected") <(echo "$actual") | sed -n 's/^> /    /p' >&2
    echo "expected only: $*" >&2
    exit 1
fi
echo "$(basename "$lib") exports only: $*"
