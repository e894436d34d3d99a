#!/usr/bin/env bash
# The test server's start must never delete a folder it did not make.
set -euo pipefail
script=${1:?path to fbserver.sh}
work=$(mktemp -d)
trap 'bash "$script" stop "$work/made" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder with someone's files: refused, files kept.
mkdir "$work/foreign"
echo keep > "$work/foreign/document.txt"
if bash "$script" start "$work/foreign" 65001 > "$work/out" 2>&1; then
    fail "start in a foreign folder succeeded"
fi
[[ -f "$work/foreign/document.txt" ]] || fail "a foreign file was deleted"
grep -q "was not made by this script" "$work/out" || fail "no message: $(cat "$work/out")"

# A plain file in place of the folder: refused, kept.
echo keep > "$work/plainfile"
if bash "$script" start "$work/plainfile" 65001 > /dev/null 2>&1; then
    fail "start on a plain file succeeded"
fi
[[ "$(cat "$work/plainfile")" == keep ]] || fail "the plain file was changed"

# An empty folder, then the same folder again once it holds our server's files: both start.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir "$work/made"
bash "$script" start "$work/made" "$port" > /dev/null || fail "start in an empty folder failed"
bash "$script" stop "$work/made"
[[ -f "$work/made/.tavik-fbserver" ]] || fail "no marker in the made folder"
bash "$script" start "$work/made" "$port" > /dev/null || fail "second start in our own folder failed"
bash "$script" stop "$work/made"
echo "fbserver.sh: all cases passed"
