#!/usr/bin/env bash
# The program as people and scripts meet it, with a worker whose tree is in memory. Runs on a bus of its own.
#   commands.sh WORKER FAKE-BRIDGE NULL-ENTRY API-LIBRARY
set -euo pipefail
WORLD_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orka-commands.XXXXXX")
trap 'rm -rf "$WORLD_DIR"' EXIT
. "$WORLD_ROOT/tests/e2e/checks.sh"

# script NAME TEXT: a program that a shell runs.
script() {
    printf '#!/bin/bash\n%s\n' "$2" >"$WORLD_DIR/$1"
    chmod +x "$WORLD_DIR/$1"
}
script orka "exec '$ORKA_BUILD/host/orka' --plugin '$1' --media-service session \"\$@\""
PATH=$WORLD_DIR:$PATH

# start_service: has the media service's name and does nothing.
start_service() {
    "$1" --bus "$DBUS_SESSION_BUS_ADDRESS" &
    service_pid=$!
    within 5 eval 'dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner \
        string:com.intel.dleyna-server >/dev/null 2>&1'
}
start_service "$2"

# refused STATUS WORDS ORKA-ARGUMENTS…: nothing on standard output either.
refused() {
    check_fails "${*:3}" "$1" "^orka: .*$2" orka "${@:3}"
    check "${*:3}: standard output" "" "$(cat "$WORLD_DIR/stdout")"
}
# titles ORKA-ARGUMENTS…: of the rows or items.
titles() {
    orka --json "$@" | jq -r '(.rows // .items)[].title'
}

refused 1 "The shelf is broken" ls Shelf/Broken
refused 1 "No such node" queue upnp:/shelf/none
refused 1 "The shelf is broken" queue Shelf/Broken
refused 1 "can't be searched" search / --title x
refused 1 "can't be played" queue --quick /
refused 2 'like "orka servers"'
refused 2 'mean "serve" or "servers"' serverz
refused 2 "doesn't take \"b\"" ls a b
refused 2 PLACE info
refused 2 "A tree shows" ls -R --rows 0-1 Shelf
refused 2 --prefix --prefix= ls Shelf
refused 2 "ends before it begins" ls Shelf --rows 5-4
refused 2 "--wait: is a number of seconds" ls Shelf --wait soon
refused 2 --wait ls Shelf --wait nan
refused 2 "--media-service: is one of" ls Shelf --media-service 1
refused 2 "--sort: is one of title, artist" ls Shelf --sort 3
refused 2 step sample Shelf 0,10,0
refused 2 --artist search Shelf
refused 2 --artist search Shelf --artist a --title b
refused 2 JSON set upnp:/shelf "{"
refused 2 contradict queue Shelf --json --format xspf
refused 2 /nonexistent servers --log-config /nonexistent
refused 2 "1 MB" --config /dev/zero servers
refused 3 'mean "Shelf"' --wait 0.5 ls Shelv
refused 3 'no media server "\[Shelf\]"' --wait 0.5 queue "[Shelf]"
refused 3 'mean "Big"' ls Shelf/Bigg
refused 3 "is there 2 times" info "Shelf/Big/Track 3"
refused 3 "is there 2 times|Twin" ls Twin
refused 3 "hasn't shown up" --wait 0.5 ls upnp:/elsewhere
refused 3 "no player" play --player /nonexistent Shelf
refused 4 "No answer" --timeout 0.5 ls Shelf/Silent
printf text >"$WORLD_DIR/text.so"
head -c 4000 "$1" >"$WORLD_DIR/cut.so"
refused 3 'no plug-in "/none.so"' --plugin /none.so servers
refused 3 "is no file" --plugin / servers
refused 3 "text.so\" can't be loaded" --plugin "$WORLD_DIR/text.so" servers
refused 3 "the file is cut off" --plugin "$WORLD_DIR/cut.so" servers
refused 3 "is a library but no plug-in" --plugin "$4" servers
refused 3 "gave no worker" --plugin "$3" servers
for arguments in --help "sample --help" --version; do
    # shellcheck disable=SC2086 # words
    check "orka $arguments" 0 "$(orka $arguments 2>&1 >"$WORLD_DIR/help" | wc -l)"
    test -s "$WORLD_DIR/help" || check "orka $arguments" help nothing
done

# Nobody who gets the answer may take half of it for the whole. The last one finds room for 512 bytes.
for command in "ls Shelf >/dev/full" "ls Shelf >&-" "--help >/dev/full" "play --player true upnp:/shelf/big"; do
    check_fails "$command" 1 "be written to" sh -c "ulimit -f 1; orka $command"
done

check "a reader that has seen enough" "row kind title artist album length" \
    "$(orka ls upnp:/shelf/big 2>&1 | head -n 1 | xargs)"
check "arrivals and departures, until nobody reads" "arrived Shelf arrived Twin arrived Twin arrived Late departed Twin" \
    "$(orka --json servers --watch | head -n 5 | jq -r '.event + " " + .server.title' | paste -sd ' ')"
check "another prefix" 7 "$(orka --json --prefix other ls other:/shelf | jq .rowsCount)"
check "servers, the late one too" $'Shelf\nTwin\nLate' "$(titles servers)"
check "a big folder, in pages" "1200 1200 7 Track 1199" "$(orka --json ls upnp:/shelf/big |
    jq -r '"\(.rowsCount) \(.rows | length) \(.rowsVersion) \(.rows[1199].title)"')"
check "its end" $'Track 1198\nTrack 1199' "$(titles ls upnp:/shelf/big --rows 1198-1300)"
check "beyond its end" "None of 1200 rows is in this range." "$(orka ls upnp:/shelf/big --rows 5000-5000)"
check "a table, in English wherever the locale is C" $'  row  kind   title    artist  album  length\n  5    track  Track 5  Ann     Blue   3:05\n1 of 1200 rows.' \
    "$(LANGUAGE=de orka ls upnp:/shelf/big --rows 5-5)"
# Debian's smallest system has no German locale; the language's name is enough.
check "in German" $'  Zeile  Art    Titel    Interpret  Album  Länge\n  5      Titel  Track 5  Ann        Blue   3:05\n1 von 1.200 Zeilen.' \
    "$(LC_ALL=de_DE.UTF-8 orka ls upnp:/shelf/big --rows 5-5 2>&-)"
check "what programs read isn't" "$(orka --json ls Shelf/none 2>&1)" \
    "$(LC_ALL=de_DE.UTF-8 orka --json ls Shelf/none 2>&1 | grep -v setlocale)"
check "sorted, by numbers in titles too" "Track 2 Track 3 Track 3 Track 4" \
    "$(titles ls upnp:/shelf/big --sort title | sed -n 3,6p | paste -sd ' ')"
check "part of the sorted list" "Track 2 Track 3" "$(titles ls upnp:/shelf/big --sort title --rows 2-3 | paste -sd ' ')"
check "none of a kind" "None of 3 rows is of this kind." "$(orka ls --kind track)"
check "one kind" "AC/DC|Big|Broken|Silent|漢字" "$(titles ls Shelf --kind folder --sort title | paste -sd '|')"
check "the servers" "$(titles servers)" "$(titles ls)"
check "one request" '[{"title":"AC/DC"}]' \
    "$(orka --json rows upnp:/shelf --first 1 --last 1 --roles title,icon | jq -c .rows)"
check "one node" '{"path":"upnp:/shelf/big","roles":{"path":"upnp:/shelf/big?itemType=container","title":"Big"}}' \
    "$(orka --json data upnp:/shelf/big --roles path,title)"
check "any value" '{"value":[1,"b",{"c":true}]}' "$(orka --json set upnp:/shelf '[1,"b",{"c":true}]')"
check "a list that lacks a server says so" "3 incomplete" \
    "$(orka --json --server nas servers 2>&- | jq -r '"\(.rows | length) \(.error.name)"' || true)"
check "an error is a document" "shelfBroken The shelf is broken" \
    "$(orka --json rows upnp:/shelf/broken 2>&- | jq -r '.error | .name + " " + .message')"

# The quick queue says what path each place became: not the track "Big", composed letters, slashes, odd kinds.
check "places" 'upnp:/shelf/big1100?itemType=track
upnp:/shelf/slash?itemType=container
upnp:/shelf/backslash?itemType=track
upnp:/shelf/composed?itemType=track
upnp:/shelf/cjk?itemType=container
upnp:/shelf/hostile?itemType=track
upnp:/shelf?itemType=server
upnp:/shelf/big?itemType=odd' "$(titles queue --quick "Shelf/Big/Track 1100" 'Shelf/AC\/DC' 'Shelf/AC\/DC/back\slash' \
    $'Shelf/AC\\/DC/Cafe\u0301' Shelf/漢字 upnp:/shelf/hostile upnp:/shelf "upnp:/shelf/big?itemType=odd" 2>&-)"
text='Say "Hi" & back\slash %1'
check "a search goes by its text" "$text" "$(titles search Shelf --title "$text")"
refused 1 "only by title" search Shelf --artist x

# completed LINE END [QUOTE]: the words of the line when bash has replaced its end and added the quote.
. "$WORLD_ROOT/host/completion/orka.bash"
completed() {
    COMP_LINE=$1 COMP_POINT=${#1}
    _orka orka "$2" ""
    eval "printf '<%s>' ${COMP_LINE%"$2"}${COMPREPLY[0]-}${3-}"
}
check "a server is completed" "<orka><ls><Shelf/>" "$(completed "orka ls She" She)"
check "quotes stay" '<orka><info><Shelf/AC\/DC/back\slash>' "$(completed "orka info 'Shelf/AC\\/DC/b" "Shelf/AC\\/DC/b" "'")"
check "a backslash" '<orka><info><Shelf/AC\/DC/back\slash>' "$(completed 'orka info Shelf/AC\\/DC/b' 'Shelf/AC\\/DC/b')"
check "CJK" "<orka><ls><Shelf/漢字/>" "$(completed "orka ls Shelf/漢" "Shelf/漢")"
check "an option, and its value" "<orka><--media-service><auto>" "$(completed "orka --media-service " "")"
check "a value behind others" "<A=1><orka><--wait=5><ls><--kind=folder,track>" "$(completed "A=1 orka --wait=5 ls --kind=folder,t" folder,t)"

# configured TEXT: doctor where orka.conf holds it.
mkdir -p "$WORLD_DIR/config/orka"
script configured "printf '%s\n' \"\$1\" >'$WORLD_DIR/config/orka/orka.conf'
XDG_CONFIG_HOME='$WORLD_DIR/config' ORKA_WAIT=0.2 ORKA_TIMEOUT=3 orka --timeout 1 doctor"
told=$(configured $'\xef\xbb\xbf# mine\nwait = 9\nservice-id = "a b"' 2>&1 || true)
for part in "wait 0.2 (ORKA_WAIT)" "timeout (command line)" "service-id a b ($WORLD_DIR/config/orka/orka.conf)"; do
    check "doctor tells of $part" "$part" "$(grep -oF "$part" <<<"$told" || echo "$told")"
done
for wrong in 'prefix = "/"' 'wiat = 9' $'[ls]\nrows = 1' 'server = []' 'server = [a, b'; do
    check_fails "orka.conf: $wrong" 2 "orka.conf" configured "$wrong"
done
rm "$WORLD_DIR/config/orka/orka.conf"

# The media service here can't look at an address; what is kept is all the same.
kept=$WORLD_DIR/config/orka/servers
script keep "XDG_CONFIG_HOME='$WORLD_DIR/config' orka servers \"\$@\""
for address in nas:70000 http://me:secret@nas/d.xml https://nas/; do
    check_fails "$address" 2 "ports go|user name|http:// alone" keep --add "$address"
done
printf '# B\xfcro\n' >"$kept"
for i in {1..8}; do keep --add "nas$i" 2>&- & done
for i in {1..8}; do wait -n || true; done
check "kept, at once, beside a line that isn't UTF-8" "9 1" "$(wc -l <"$kept") $(grep -ac $'^# B\xfcro' "$kept")"
check "forgotten" '{"address":"nas1","kept":false}' "$(keep --json --forget nas1)"
head -c 1000001 /dev/zero | tr '\0' '#' >"$kept"
check_fails "a list that is too long" 2 "more than 1 MB" keep --add nas
check "it stays" 1000001 "$(wc -c <"$kept")"
rm "$kept"
mkdir "$kept"
check "a folder in its place" 1 "$(configured "" 2>&1 | grep -c '^warning  kept addresses: ')"
rmdir "$kept"

# Two folders that hold each other, an address that is there twice, two that no player may be given.
list='#EXTM3U
#EXTINF:185,Ann - back\slash
http://192.0.2.1/shelf/backslash.mp3
#EXTINF:185,Ann -  [31mred line 2J
http://192.0.2.1/a%20b%0A.mp3
#EXTINF:185,Ann - Café
http://192.0.2.1/shelf/composed.mp3'
check "a playlist" "$list" "$(orka queue --format m3u8 'Shelf/AC\/DC' 2>"$WORLD_DIR/said")"
check "what is left out of it" 2 "$(grep -cE 'file:///etc/passwd|--script=evil|too deep' "$WORLD_DIR/said")"
check "a long queue" $'  1200   Track 1199  Ann     Blue   3:05\n1200 items, 61:40:00 in all.' \
    "$(orka queue upnp:/shelf/big upnp:/shelf/big7 | tail -n 2)"
check_fails "a queue that isn't whole" 1 "incomplete|No answer about|The shelf is broken" orka --timeout 0.5 --json queue /
check "what it has" "1207 incomplete" "$(jq -r '"\(.items | length) \(.error.name)"' "$WORLD_DIR/stdout")"

script player $'echo "args: $1 $2"\ncat "$3"\nexit 5'
check_fails "a player" 5 "Playing 1 of 3: Ann - back.slash \(3:05\)" \
    orka play --player "$WORLD_DIR/player -a \"b c\"" 'Shelf/AC\/DC'
check "what it is given" "args: -a b c"$'\n'"$list" "$(cat "$WORLD_DIR/stdout")"
check "its words are not in the document" 5 \
    "$(orka --json play --player "$WORLD_DIR/player" 'Shelf/AC\/DC' 2>&- | jq '.items | length' || true)"
# shellcheck disable=SC2016 # expanded in there
# mpv tells through an inherited socket what plays; it shuffles.
script mpv 'socket=${2#--input-ipc-client=fd://}
for path in "\"http://192.0.2.1/a%20b%0A.mp3\"" null "\"/tmp/x.m3u8\"" "\"http://192.0.2.1/shelf/backslash.mp3\""; do
    echo "{\"event\":\"property-change\",\"name\":\"path\",\"data\":$path}" >&"$socket"
done
sleep 0.3'
check "what mpv plays" "2 of 3 1 of 3" "$(orka play --player "$WORLD_DIR/mpv" 'Shelf/AC\/DC' 2>&1 |
    sed -n 's/^orka: Playing \(. of .\).*/\1/p' | paste -sd ' ')"

for arguments in "ls Shelf" "--json ls Shelf" "info upnp:/shelf/hostile" "queue upnp:/shelf/hostile" "ls Shelf/red"; do
    # shellcheck disable=SC2086 # words
    orka $arguments >"$WORLD_DIR/printed" 2>&1 || true
    grep -q red "$WORLD_DIR/printed" || check "$arguments" red "$(cat "$WORLD_DIR/printed")"
    grep -qP '\x1b|\xc2\x9b' "$WORLD_DIR/printed" && check "$arguments" "no control characters" "$(cat -v "$WORLD_DIR/printed")"
done

check "the doctor" 1 "$(orka doctor --wait 0.5 | grep -c '"Shelf" can be searched by title')"
check "what is missing" "missing /nonexistent" "$(orka --json doctor --plugin /nonexistent 2>&- |
    jq -r '.checks[-1] | .status + " " + (.message | match("/nonexistent").string)' || true)"

# A bus with the daemon's own limits, which are too small.
grep -v "<limit" "$WORLD_ROOT/host/chain/private-bus.conf" >"$WORLD_DIR/small.conf"
# shellcheck disable=SC2016 # expanded in there
check "a bus that is too small" 1 "$(dbus-run-session --config-file="$WORLD_DIR/small.conf" -- sh -c \
    '"$0" --bus "$DBUS_SESSION_BUS_ADDRESS" & sleep 0.3; orka doctor --wait 0.5; kill $!' "$2" | grep -c "takes only 128 unanswered calls")"

# What stays for the next command: one bridge and its bus, and nothing of them once they are told to end or idle.
script private "XDG_RUNTIME_DIR='$WORLD_DIR/run' DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    exec '$ORKA_BUILD/host/orka' --plugin '$1' --bridge '$2' --linger 60 \"\$@\""
left() {
    echo "$(pgrep -fc "$WORLD_DIR/run/orka/bus" || true) $(ls "$WORLD_DIR/run/orka" | paste -sd ' ')"
}
mkdir "$WORLD_DIR/run"
private servers >"$WORLD_DIR/first" &
private servers >"$WORLD_DIR/second"
wait $!
check "two commands at once start one" "2 bus lock" "$(left)"
check "both are answered" "" "$(cmp "$WORLD_DIR/first" "$WORLD_DIR/second")"
check "the doctor tells of it" 1 "$(private --wait 0 doctor | grep -c 'there since 20.*orka stop')"
for name in "$2" dbus-daemon; do
    kill -KILL "$(pgrep -f "$name.*$WORLD_DIR/run/orka/bus")"
    check "after $name is killed" "0 2 bus lock" "$(private servers >/dev/null && echo $? "$(left)")"
done
check "stopped" "0 lock" "$(private stop && left)"
private servers >/dev/null
kill -STOP "$(pgrep -f "dbus-daemon.*$WORLD_DIR/run/orka/bus")"
check_fails "a frozen bus" 4 "takes the connection" private --timeout 1 ls
check "a frozen bus stands in no shell's way" "" "$(private complete bash 0 'orka ls ')"
check "a frozen bus is ended" "0 lock" "$(private stop && left)"
script hung "sleep 60"
check_fails "a bridge that never comes" 3 "took longer than" private --bridge "$WORLD_DIR/hung" --timeout 1 ls
check "it is ended" "0 lock" "$(left)"
private --linger 2 data upnp:/shelf/big >/dev/null
check "idle" "yes" "$(within 5 eval '[ "$(left)" = "0 lock" ]' && echo yes)"
chmod 755 "$WORLD_DIR/run/orka"
check "a folder that others may use is not used" "1 0" "$(private servers 2>&1 >"$WORLD_DIR/second" | grep -c "other users") $(pgrep -fc "$WORLD_DIR/run/orka/bus")"
check "servers are there all the same" "" "$(cmp "$WORLD_DIR/first" "$WORLD_DIR/second")"

orka ls Shelf/Silent 2>"$WORLD_DIR/left" &
asking=$!
sleep 0.7
kill "$service_pid"
status=0
wait "$asking" || status=$?
check "the media service leaves meanwhile" "3 1" "$status $(grep -c "media service has left" "$WORLD_DIR/left")"
finish
