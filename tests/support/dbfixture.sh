#!/usr/bin/env bash
# CTest fixture: a private MariaDB for the suites, with a test account that may create databases.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
db="$here/../../tools/db/tavlora-db.sh"
case "$1" in
    start)
        "$db" stop "$2" || true
        rm -rf "$2"
        port=$("$db" start "$2" 0)
        "$db" sql "$2" -e "create user if not exists 'tavlora_test'@'127.0.0.1' identified by 'tavlora_test';
            grant all privileges on *.* to 'tavlora_test'@'127.0.0.1' with grant option;"
        echo "test server on port $port"
        ;;
    stop)
        "$db" stop "$2"
        ;;
esac
