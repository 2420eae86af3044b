#!/usr/bin/env bash
# Builds Tavlora and starts it. When no database server answers at the address in velorin.ini,
# a private MariaDB server is started with its data under ~/.local/share/tavlora (kept between
# runs, loopback only), the database, its user and the schema are created, a demo data set is
# loaded the first time, and a first program user is created and printed. When no caller-ID
# port ("cihaz") is configured, the box emulator is started and the program listens to it:
# type a number (or "2 05321234567" for line 2) into this terminal to make the phone ring.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
tools/deps.sh
build=${TAVLORA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" tavlora tavlora-admin $(ninja -C "$build" -t targets all 2>/dev/null | grep -oE '^(callsim|tavlora-yedek|tavlora_templates):' | tr -d ':' | tr '\n' ' ')
bin="$root/$build/bin"
ini="$bin/velorin.ini"
data="${XDG_DATA_HOME:-$HOME/.local/share}/tavlora"
db="$root/tools/db/tavlora-db.sh"

ini_get() { # section key
    [ -f "$ini" ] || return 0
    awk -F= -v s="[$1]" -v k="$2" '{sub(/\r$/,"")} tolower($0)==tolower(s){f=1;next} /^\[/{f=0} f && tolower($1)==tolower(k){sub(/^[^=]*=/,"");sub(/\r$/,"");print;exit}' "$ini"
}
ini_set() { # section key value (only the one line changes)
    touch "$ini"; chmod 600 "$ini"
    python3 - "$ini" "$1" "$2" "$3" <<'PY'
import sys
path, section, key, value = sys.argv[1:]
lines = open(path, encoding='utf-8').read().splitlines()
out, insec, done, end = [], False, False, None
for i, l in enumerate(lines):
    t = l.strip()
    if t.startswith('[') and t.endswith(']'):
        if insec and not done: end = len(out)
        insec = t[1:-1].strip().lower() == section.lower()
    elif insec and '=' in t and t.split('=', 1)[0].strip().lower() == key.lower():
        l = l.split('=', 1)[0] + '=' + value; done = True
    out.append(l)
if not done:
    if insec: end = len(out)
    if end is None:
        if out and out[-1].strip(): out.append('')
        out += ['[%s]' % section, '%s=%s' % (key, value)]
    else:
        while end > 0 and not out[end-1].strip(): end -= 1
        out.insert(end, '%s=%s' % (key, value))
open(path, 'w', encoding='utf-8', newline='\r\n').write('\n'.join(out) + '\n')
PY
}
answers() { (exec 3<>"/dev/tcp/${1:-127.0.0.1}/$2") 2>/dev/null; }

host=$(ini_get Baglanti ip)
port=$(ini_get Baglanti port)
if [ -n "$port" ] && answers "${host:-127.0.0.1}" "$port" && [ "$(ini_get Baglanti ozelsunucu)" != "1" ]; then
    echo "Using the database server at ${host:-127.0.0.1}:$port from velorin.ini"
else
    mkdir -p "$data"; chmod 700 "$data"
    port=$("$db" start "$data/mariadb" "${port:-3307}")
    pwfile="$data/dbpassword"
    if [ ! -s "$pwfile" ]; then
        (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$pwfile")
    fi
    dbpass=$(cat "$pwfile")
    "$db" setup "$data/mariadb" tavlora tavlora "$dbpass"
    [ -n "$(ini_get Baglanti ip)" ] || ini_set Baglanti ip 127.0.0.1
    ini_set Baglanti port "$port"
    ini_set Baglanti ozelsunucu 1
    [ -n "$(ini_get Baglanti veritabani)" ] || ini_set Baglanti veritabani tavlora
    [ -n "$(ini_get Baglanti kullanici)" ] || ini_set Baglanti kullanici tavlora
    ini_set Baglanti sifre "$dbpass"
    if [ "$("$db" sql "$data/mariadb" -N tavlora -e 'select count(*) from musteriler')" = "0" ] \
        && [ ! -f "$data/demo-loaded" ]; then
        "$db" sql "$data/mariadb" tavlora <tools/db/demo.sql
        touch "$data/demo-loaded"
        echo "Demo data loaded."
    fi
    echo "Private database server on 127.0.0.1:$port (data in $data/mariadb)"
fi
created=$("$bin/tavlora-admin" first-user --ini "$ini" yonetici "Yönetici")
if [ -n "$created" ]; then
    echo "$created"
else
    echo "Program users exist already. A new password for yonetici: $bin/tavlora-admin password --ini $ini yonetici"
fi

emulator=""
if [ -x "$bin/callsim" ] && { [ -z "$(ini_get Baglanti cihaz)" ] || [ "$(ini_get Baglanti cihazemulator)" = "1" ]; }; then
    pathfile=$(mktemp)
    # The emulator reads the numbers typed into this terminal.
    exec 3<&0
    "$bin/callsim" --path-file "$pathfile" <&3 &
    emulator=$!
    for _ in $(seq 1 50); do [ -s "$pathfile" ] && break; sleep 0.1; done
    ini_set Baglanti cihaz "$(cat "$pathfile")"
    ini_set Baglanti cihazemulator 1
    rm -f "$pathfile"
    echo "Caller-ID box emulator on $(ini_get Baglanti cihaz): type a number and Enter to ring (\"2 0532...\" rings line 2)."
fi

"$bin/tavlora" &
app=$!
if [ -n "$emulator" ]; then
    trap 'kill $emulator 2>/dev/null || true' EXIT
fi
wait $app
