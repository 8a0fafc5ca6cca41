#!/usr/bin/env bash
# scripts/test-server.sh: a throwaway database server for the tests, on this machine only.
#
#   scripts/test-server.sh start DIR   makes a cluster in DIR (a new or empty folder), starts it
#                                      listening on a Unix socket in DIR alone (no TCP), and
#                                      prints the connection string for WMS_TEST_DATABASE
#   scripts/test-server.sh start DIR PWFILE   the same, but the server asks every connection for
#                                      wms_admin's password, which is the content of PWFILE
#                                      (for the tests of the password prompt)
#   scripts/test-server.sh stop DIR    stops it (DIR can then be removed)
#
# The server refuses to run as root, so under root it runs as the `postgres` account (made by
# the server's package) and DIR is handed to it. fsync is off: the data is thrown away anyway.
set -euo pipefail
cmd=${1:?start or stop}; dir=${2:?folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "test-server: no server installed (postgresql)" >&2; exit 1; }
port=55432
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$cmd" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    auth=(--auth=trust)
    if [ -n "${3:-}" ]; then
      # initdb reads the file as the server's account; the copy goes once it has.
      install -m 600 "$3" "$dir/pwfile"
      [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/pwfile"
      auth=(--auth=scram-sha-256 --pwfile="$dir/pwfile")
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U wms_admin "${auth[@]}" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
    rm -f "$dir/pwfile"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null
    # A test password: through the environment, which runuser keeps, never on a command line.
    [ -z "${3:-}" ] || export PGPASSWORD="$(cat "$3")"
    as_owner "$bin/createdb" -h "$dir" -p "$port" -U wms_admin wms_test
    echo "host=$dir port=$port dbname=wms_test user=wms_admin"
    ;;
  stop)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
