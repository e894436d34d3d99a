#!/usr/bin/env bash
# The batch programs run where there is no desktop (a nightly job on a server): none of them
# loads the widget library, neither itself nor through a library of ours.
#   test_programy_wsadowe.sh PROGRAM...
set -uo pipefail
(( $# > 0 )) || { echo "no programs given" >&2; exit 2; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in "$@"; do
    name=$(basename "$program")
    if ! libraries=$(ldd "$program" 2>&1); then
        fail "$name: ldd failed: $libraries"
        continue
    fi
    # What ldd could not find would hide what that library loads in turn.
    grep -q 'not found' <<<"$libraries" && fail "$name: a library is missing: $(grep 'not found' <<<"$libraries")"
    grep -q 'libQt6Core' <<<"$libraries" || fail "$name: ldd lists no Qt at all: $libraries"
    if grep -q 'libQt6Widgets' <<<"$libraries"; then
        fail "$name loads the widget library: $(grep -E 'libQt6Widgets|libtavik' <<<"$libraries" | tr -s ' \t' ' ')"
    fi
done

(( failures == 0 )) || { echo "$failures failure(s)" >&2; exit 1; }
echo "no batch program loads the widget library"
