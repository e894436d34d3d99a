#!/usr/bin/env bash
# A private Firebird server for tests, independent of any other server on the machine.
#   scripts/fbserver.sh start DIR [PORT]   prints the environment lines to use it
#   scripts/fbserver.sh stop DIR
#   scripts/fbserver.sh restart DIR         starts a stopped server of DIR again, as it was
#                                           (same port, password and databases)
# DIR holds the server's root, lock and temporary folders, its security database and its log.
# DIR must be new, empty, or a folder this script made before (it is then made anew).
set -euo pipefail
cmd=${1:?start or stop}
root=$(realpath -m "${2:?folder}")
port=${3:-3057}
fbdir=/usr/lib/x86_64-linux-gnu/firebird/3.0

# Starts the server of $root in the background and waits until it listens on $port.
run_server() {
    setsid /usr/sbin/firebird < /dev/null >> "$root/server.log" 2>&1 &
    echo $! > "$root/server.pid"
    for _ in $(seq 1 100); do
        if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then break; fi
        sleep 0.1
    done
    if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
        echo "Firebird test server did not start; see $root/server.log" >&2
        exit 1
    fi
}

case "$cmd" in
start)
    if [[ -f "$root/server.pid" ]] && kill -0 "$(cat "$root/server.pid")" 2>/dev/null; then
        cat "$root/env"
        exit 0
    fi
    # A folder left by an earlier server of ours is made anew; anything else is not ours to
    # delete, so a mistyped folder that holds files stops the start instead.
    # (Folders of earlier versions of this script carry no marker but our own IpcName.)
    marker="$root/.tavik-fbserver"
    if [[ -f "$marker" ]] || grep -qs '^IpcName = tavik_test_' "$root/firebird.conf"; then
        rm -rf "$root"
    elif [[ -e "$root" && ( ! -d "$root" || -n "$(ls -A "$root")" ) ]]; then
        echo "$root exists and was not made by this script; choose an empty or new folder" >&2
        exit 1
    fi
    mkdir -p "$root/lock" "$root/tmp" "$root/data"
    : > "$marker"
    for f in UDF firebird.msg lib plugins plugins.conf fbtrace.conf; do
        ln -s "$fbdir/$f" "$root/$f"
    done
    # The engine refuses to load its character-set library through a symlink, and without it
    # no WIN1250 database can be used: the library is copied, its configuration linked.
    mkdir "$root/intl"
    cp "$fbdir/intl/libfbintl.so" "$root/intl/"
    ln -s "$fbdir/intl/fbintl.conf" "$root/intl/fbintl.conf"
    ipc="tavik_test_$$_$port"
    cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
IpcName = $ipc
ServerMode = Super
AuthServer = Srp
AuthClient = Srp, Legacy_Auth
UserManager = Srp
WireCrypt = Enabled
SecurityDatabase = $root/security3.fdb
CONF
    cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
    cat > "$root/databases.conf" <<CONF
security.db = $root/security3.fdb
{
    RemoteAccess = false
}
CONF
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
    export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
    echo "create or alter user SYSDBA password '$password'; commit;" |
        isql-fb -q -user SYSDBA "$root/security3.fdb" > "$root/isql.log" 2>&1 ||
        { cat "$root/isql.log" >&2; exit 1; }
    : > "$root/server.log"
    run_server
    cat > "$root/env" <<ENV
TAVIK_TEST_FB_SERVER=localhost/$port
TAVIK_TEST_FB_USER=SYSDBA
TAVIK_TEST_FB_PASSWORD=$password
TAVIK_TEST_FB_DATA=$root/data
ENV
    cat "$root/env"
    ;;
restart)
    [[ -f "$root/.tavik-fbserver" && -f "$root/env" ]] || { echo "$root holds no server of ours" >&2; exit 1; }
    if [[ -f "$root/server.pid" ]] && kill -0 "$(cat "$root/server.pid")" 2>/dev/null; then
        cat "$root/env"
        exit 0
    fi
    port=$(sed -n 's/^RemoteServicePort = //p' "$root/firebird.conf")
    export FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/tmp"
    run_server
    cat "$root/env"
    ;;
stop)
    if [[ -f "$root/server.pid" ]]; then
        pid=$(cat "$root/server.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        rm -f "$root/server.pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop|restart DIR [PORT]" >&2
    exit 2
    ;;
esac
