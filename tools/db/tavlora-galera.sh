#!/usr/bin/env bash
# A MariaDB Galera cluster of three nodes on this machine's loopback, for tests and demos.
#
#   tavlora-galera.sh start DIR        start (or resume) the cluster kept in DIR; prints the nodes'
#                                      client addresses as an ip= line: 127.0.0.1:P1,127.0.0.1:P2,...
#   tavlora-galera.sh stop DIR         stop every node
#   tavlora-galera.sh kill DIR N       SIGKILL node N (1..3), as a crash would
#   tavlora-galera.sh restart DIR N    start node N again; it rejoins the cluster
#   tavlora-galera.sh sql DIR N [ARGS] the mariadb client on node N's socket, as the admin
#   tavlora-galera.sh setup DIR DB APPUSER APPPASS
#                                      database, schema and application user, through node 1
#                                      (Galera copies them to the others)
#
# Each node has its own folder DIR/nN (data, socket, logs) and its own ports, written to
# DIR/nN/port. State transfers use mariabackup. Nothing listens on anything but 127.0.0.1.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
db="$here/tavlora-db.sh"
provider=/usr/lib/galera/libgalera_smm.so
nodes=3

die() { echo "tavlora-galera: $*" >&2; exit 1; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Four ports per node (client, group communication, incremental and full state transfer), in one
# block of free ports chosen at the first start and kept in DIR/base. The block lies below the
# kernel's range of ephemeral ports (32768 and up), which outgoing links take at any moment.
pick_base() {
    local b ok
    for _ in $(seq 1 50); do
        b=$((20000 + (RANDOM % 1200) * 10))
        ok=1
        for i in $(seq 0 $((nodes * 4 - 1))); do port_free $((b + i)) || { ok=0; break; }; done
        if [ "$ok" = 1 ]; then echo "$b"; return; fi
    done
    die "no free block of ports found"
}

client() {
    local dir=$1 n=$2; shift 2
    mariadb --no-defaults --socket="$dir/n$n/sock" -uroot "$@"
}

answers() { client "$1" "$2" -e 'select 1' >/dev/null 2>&1; }

synced() {
    [ "$(client "$1" "$2" -N -e "show status like 'wsrep_local_state_comment'" 2>/dev/null | cut -f2)" = Synced ]
}

port_of() { echo $(($(cat "$1/base") + ($2 - 1) * 4 + $3)); }

start_node() {
    local dir=$1 n=$2 new=${3:-}
    local nd="$dir/n$n"
    mkdir -p "$nd/tmp"
    if [ ! -d "$nd/data/mysql" ]; then
        mkdir -p "$nd/data"
        mariadb-install-db --no-defaults --datadir="$nd/data" --user="$(id -un)" --tmpdir="$nd/tmp" \
            --auth-root-authentication-method=socket --skip-test-db >"$nd/install.log" 2>&1 \
            || { cat "$nd/install.log" >&2; die "mariadb-install-db failed for node $n"; }
    fi
    local addrs=() i
    for i in $(seq 1 $nodes); do addrs+=("127.0.0.1:$(port_of "$dir" "$i" 1)"); done
    local list; list=$(IFS=,; echo "${addrs[*]}")
    # The options live in a file of the node's own: the state-transfer scripts read the server's
    # settings from it (and would read the system's /etc/mysql without it).
    cat >"$nd/my.cnf" <<EOF
[mysqld]
datadir=$nd/data
socket=$nd/sock
port=$(port_of "$dir" "$n" 0)
bind-address=127.0.0.1
user=$(id -un)
pid-file=$nd/pid
log-error=$nd/err.log
tmpdir=$nd/tmp
character-set-server=utf8mb4
collation-server=utf8mb4_turkish_ci
innodb-buffer-pool-size=128M
innodb-flush-log-at-trx-commit=2
max-allowed-packet=64M
binlog-format=ROW
innodb-autoinc-lock-mode=2
# A Galera node keeps a binary log of its own: without this, only an administrator could create
# the schema's triggers, so restoring a backup as the application user would fail.
log-bin-trust-function-creators=1
wsrep-on=ON
wsrep-provider=$provider
wsrep-cluster-name=tavlora
wsrep-cluster-address=gcomm://$list
wsrep-node-address=127.0.0.1:$(port_of "$dir" "$n" 1)
wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:$(port_of "$dir" "$n" 1);ist.recv_addr=127.0.0.1:$(port_of "$dir" "$n" 2)
wsrep-sst-receive-address=127.0.0.1:$(port_of "$dir" "$n" 3)
wsrep-sst-method=mariabackup
wsrep-sst-auth=sst:$(cat "$dir/sstpass")
[client]
socket=$nd/sock
[sst]
sst-log-archive-dir=$nd/sstlog
EOF
    chmod 600 "$nd/my.cnf"
    local extra=()
    [ -n "$new" ] && extra+=(--wsrep-new-cluster)
    rm -f "$nd/sock" "$nd/pid"
    setsid mariadbd --defaults-file="$nd/my.cnf" "${extra[@]}" </dev/null >/dev/null 2>&1 &
    local pid=$!
    echo "$(port_of "$dir" "$n" 0)" >"$nd/port"
    for _ in $(seq 1 600); do
        if answers "$dir" "$n" && synced "$dir" "$n"; then return 0; fi
        # A server that has ended (a port taken meanwhile, a bad option) will not join.
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    tail -30 "$nd/err.log" >&2
    echo "tavlora-galera: node $n did not join the cluster" >&2
    return 1
}

stop_node() {
    local nd="$1/n$2" sig=${3:-TERM}
    [ -f "$nd/pid" ] || return 0
    local pid; pid=$(cat "$nd/pid")
    kill -s "$sig" "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || { rm -f "$nd/pid"; return 0; }; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$nd/pid"
}

ip_line() {
    local out=() i
    for i in $(seq 1 $nodes); do out+=("127.0.0.1:$(port_of "$1" "$i" 0)"); done
    (IFS=,; echo "${out[*]}")
}

cmd_start() {
    local dir=$1
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ ! -f "$dir/base" ]; then
        # A new cluster: a port of its block may be taken between the choice and the start, so
        # it is started on another block, a few times, before giving up.
        local attempt
        for attempt in 1 2 3; do
            pick_base >"$dir/base"
            if start_cluster "$dir"; then return 0; fi
            cmd_stop "$dir"
            rm -rf "$dir"/n*
        done
        die "the cluster did not start"
    fi
    start_cluster "$dir" || die "the cluster did not start"
}

start_cluster() {
    local dir=$1
    if [ ! -f "$dir/sstpass" ]; then
        (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dir/sstpass")
    fi
    local first=1 i
    # A cluster whose nodes all stopped cleanly starts again from the node that may bootstrap.
    for i in $(seq 1 $nodes); do
        if answers "$dir" "$i"; then first=0; fi
    done
    if [ "$first" = 1 ]; then
        local boot=1
        for i in $(seq 1 $nodes); do
            if grep -q '^safe_to_bootstrap: 1' "$dir/n$i/data/grastate.dat" 2>/dev/null; then boot=$i; break; fi
        done
        if [ -f "$dir/n$boot/data/grastate.dat" ] && ! grep -q '^safe_to_bootstrap: 1' "$dir/n$boot/data/grastate.dat"; then
            sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$dir/n$boot/data/grastate.dat"
        fi
        start_node "$dir" "$boot" new || return 1
        local sst; sst=$(cat "$dir/sstpass")
        client "$dir" "$boot" -e "create user if not exists 'sst'@'localhost' identified by '$sst';
            grant reload, process, lock tables, binlog monitor, replication client on *.* to 'sst'@'localhost';"
    fi
    for i in $(seq 1 $nodes); do
        answers "$dir" "$i" || start_node "$dir" "$i" || return 1
    done
    ip_line "$dir"
}

cmd_stop() {
    local dir=$1 i
    for i in $(seq $nodes -1 1); do stop_node "$dir" "$i"; done
}

cmd_setup() {
    local dir=$1 dbname=$2 user=$3 pass=$4
    [[ "$dbname" =~ ^[A-Za-z0-9_]+$ ]] || die "bad database name: $dbname"
    [[ "$user" =~ ^[A-Za-z0-9_]+$ ]] || die "bad user name: $user"
    local q=${pass//\\/\\\\}; q=${q//\'/\\\'}
    client "$dir" 1 -e "create database if not exists \`$dbname\` character set utf8mb4 collate utf8mb4_turkish_ci"
    client "$dir" 1 "$dbname" <"$here/../../data/schema.sql"
    client "$dir" 1 -e "create user if not exists '$user'@'localhost' identified by '$q';
        create user if not exists '$user'@'127.0.0.1' identified by '$q';
        grant all privileges on \`$dbname\`.* to '$user'@'localhost';
        grant all privileges on \`$dbname\`.* to '$user'@'127.0.0.1';"
    # Done when every node has applied it: a desk that connects to another node at once finds
    # its user and its tables there.
    local i
    for i in $(seq 1 $nodes); do
        answers "$dir" "$i" || continue
        client "$dir" "$i" "$dbname" -e "set session wsrep_sync_wait = 1; select count(*) from sayaclar" >/dev/null
    done
}

[ -f "$provider" ] || die "galera-4 is not installed ($provider)"
case "${1:-}" in
    start) shift; cmd_start "$@" ;;
    stop) shift; cmd_stop "$@" ;;
    kill) shift; stop_node "$(cd "$1" && pwd)" "$2" KILL ;;
    restart) shift; d=$(cd "$1" && pwd); start_node "$d" "$2" ;;
    sql) shift; d=$1; n=$2; shift 2; client "$d" "$n" "$@" ;;
    setup) shift; cmd_setup "$@" ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
esac
