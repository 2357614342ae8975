#!/usr/bin/env bash
# Runs a program (a Windows test under wine) beside the ticker tests' local HTTPS server, which
# runs outside wine: tests/net/https_news_server.py, with its throwaway certificate authority.
# The program finds the server in ZIBBO_NEWS_SERVER ("PORT WRONG_HOST_PORT"); with --trust it
# also gets the authority's file as a Windows path in ZIBBO_NEWS_CA, to trust inside the wine
# prefix for its run. Nothing is added to the Linux system's store.
# Usage: with-news-server.sh [--trust] PROGRAM ARGS...
set -euo pipefail
trust=0
if [ "${1:-}" = --trust ]; then
    trust=1
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
server=
cleanup() {
    exec 3>&- 2>/dev/null || true  # the server ends when its input closes
    if [ -n "$server" ]; then
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/input"
python3 "$here/../net/https_news_server.py" "$dir/work" <"$dir/input" >"$dir/ready" &
server=$!
exec 3>"$dir/input"
for _ in $(seq 1 400); do
    grep -q READY "$dir/ready" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
read -r ready port wrong ca <"$dir/ready" || true
if [ "${ready:-}" != READY ]; then
    echo "with-news-server: the test server did not start (needs python3 and openssl)" >&2
    exit 2
fi
export ZIBBO_NEWS_SERVER="$port $wrong"
if [ "$trust" = 1 ]; then
    # wine shows the Linux root as drive Z:.
    export ZIBBO_NEWS_CA="Z:${ca//\//\\}"
fi
status=0
"$@" || status=$?
exit $status
