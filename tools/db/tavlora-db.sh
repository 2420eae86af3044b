#!/usr/bin/env bash
# Private MariaDB servers for the run command, the tests and the benchmark.
#
#   tavlora-db.sh start DATADIR [PORT]   initialise DATADIR if new, start a server on 127.0.0.1:PORT
#                                        (a free port when PORT is empty or 0); prints the port
#   tavlora-db.sh stop DATADIR           stop the server of DATADIR
#   tavlora-db.sh status DATADIR         exit 0 when the server of DATADIR answers
#   tavlora-db.sh sql DATADIR [ARGS...]  the mariadb client on DATADIR's socket, as the admin
#   tavlora-db.sh setup DATADIR DB [APPUSER APPPASS]
#                                        create DB (utf8mb4, Turkish collation), load the schema,
#                                        and an application user with rights on DB only
#
# The server keeps everything in DATADIR, listens on loopback only and is reached by its admin
# through DATADIR/sock.
#
# TLS: with TAVLORA_DB_TLS=1, `start` makes a private certificate authority and a server
# certificate for 127.0.0.1 in DATADIR/tls (once) and serves TLS with them; desks then set
# ssl=1 and sslca=DATADIR/tls/ca.pem. TAVLORA_DB_REQUIRE_TLS=1 also refuses plain links.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
schema="$here/../../data/schema.sql"

die() { echo "tavlora-db: $*" >&2; exit 1; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Below the kernel's range of ephemeral ports (32768 and up), which outgoing links take at any
# moment: a port found free there may be gone by the time the server binds it.
pick_port() {
    local p
    for _ in $(seq 1 50); do
        p=$((20000 + RANDOM % 12000))
        if port_free "$p"; then echo "$p"; return; fi
    done
    die "no free port found"
}

client() {
    local dir=$1; shift
    mariadb --no-defaults --socket="$dir/sock" -uroot "$@"
}

answers() { client "$1" -e 'select 1' >/dev/null 2>&1; }

# A certificate authority of this folder's own and a server certificate signed by it, valid for
# 127.0.0.1 and localhost. The keys stay owner-only.
make_tls() {
    local t=$1/tls
    [ -f "$t/server-cert.pem" ] && return 0
    mkdir -p "$t"; chmod 700 "$t"
    (
        cd "$t"
        umask 077
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Tavlora private CA" \
            -keyout ca-key.pem -out ca.pem
        openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr
        printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
        openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
            -extfile server.ext -out server-cert.pem
        chmod 644 ca.pem
    ) >"$1/tls.log" 2>&1 || { cat "$1/tls.log" >&2; die "could not make the TLS certificates"; }
}

cmd_start() {
    local dir=$1 port=${2:-0}
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if answers "$dir"; then cat "$dir/port"; return; fi
    if [ ! -d "$dir/data/mysql" ]; then
        # The bootstrap server gets the folder's own temporary folder too: two installs at once
        # (test suites start servers side by side) would delete each other's "#sql" files in /tmp.
        mkdir -p "$dir/data" "$dir/tmp"
        mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" --tmpdir="$dir/tmp" \
            --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 \
            || { cat "$dir/install.log" >&2; die "mariadb-install-db failed"; }
    fi
    local tls=()
    if [ "${TAVLORA_DB_TLS:-0}" = 1 ] || [ "${TAVLORA_DB_REQUIRE_TLS:-0}" = 1 ]; then
        make_tls "$dir"
        tls=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem")
        [ "${TAVLORA_DB_REQUIRE_TLS:-0}" = 1 ] && tls+=(--require-secure-transport=ON)
    fi
    local tries=0
    while :; do
        if [ "$port" = 0 ] || [ -z "$port" ]; then port=$(pick_port); fi
        rm -f "$dir/sock" "$dir/pid"
        # A temporary folder of its own: a server starting up deletes every "#sql" file in its
        # temporary folder, and would take another server's open temporary tables with it.
        mkdir -p "$dir/tmp"
        # setsid: the server outlives the shell that started it (run command, CTest fixture).
        setsid mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/sock" --port="$port" \
            --bind-address=127.0.0.1 --user="$(id -un)" --pid-file="$dir/pid" \
            --log-error="$dir/err.log" --tmpdir="$dir/tmp" --skip-log-bin --character-set-server=utf8mb4 \
            --collation-server=utf8mb4_turkish_ci --innodb-buffer-pool-size=256M \
            --innodb-flush-log-at-trx-commit=2 --max-allowed-packet=64M "${tls[@]}" \
            </dev/null >/dev/null 2>&1 &
        for _ in $(seq 1 150); do
            if answers "$dir"; then echo "$port" >"$dir/port"; echo "$port"; return; fi
            if ! kill -0 $! 2>/dev/null; then break; fi
            sleep 0.1
        done
        tries=$((tries + 1))
        kill $! 2>/dev/null || true
        [ "$tries" -lt 3 ] || { tail -20 "$dir/err.log" >&2; die "the server did not start"; }
        port=0
    done
}

cmd_stop() {
    local dir=$1
    [ -f "$dir/pid" ] || return 0
    local pid; pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
}

cmd_setup() {
    local dir=$1 db=$2 user=${3:-} pass=${4:-}
    [[ "$db" =~ ^[A-Za-z0-9_]+$ ]] || die "bad database name: $db"
    client "$dir" -e "create database if not exists \`$db\` character set utf8mb4 collate utf8mb4_turkish_ci"
    client "$dir" "$db" <"$schema"
    if [ -n "$user" ]; then
        [[ "$user" =~ ^[A-Za-z0-9_]+$ ]] || die "bad user name: $user"
        local q=${pass//\\/\\\\}; q=${q//\'/\\\'}
        client "$dir" -e "create user if not exists '$user'@'localhost' identified by '$q';
            create user if not exists '$user'@'127.0.0.1' identified by '$q';
            alter user '$user'@'localhost' identified by '$q';
            alter user '$user'@'127.0.0.1' identified by '$q';
            grant all privileges on \`$db\`.* to '$user'@'localhost';
            grant all privileges on \`$db\`.* to '$user'@'127.0.0.1';"
    fi
}

case "${1:-}" in
    start) shift; cmd_start "$@" ;;
    stop) shift; cmd_stop "$@" ;;
    status) shift; answers "$1" ;;
    sql) shift; d=$1; shift; client "$d" "$@" ;;
    setup) shift; cmd_setup "$@" ;;
    *) sed -n '2,15p' "$0"; exit 2 ;;
esac
