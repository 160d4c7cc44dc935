#!/usr/bin/env bash
# Runs a window test on an X server of its own: windows, grabs or focus left by
# an earlier test on a shared server can slow a later one down for minutes.
# Listing the tests needs no server.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
dir=$(mktemp -d)
mkfifo "$dir/display"
# -displayfd lets the server pick a free display number itself (no race);
# -noreset keeps it up when its last client leaves (a reset refuses clients).
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
server=$!
read -r number < "$dir/display"
rm -rf "$dir"
if [ -z "$number" ]; then
  echo "own_x_server: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
# A test server has no accessibility bus; GTK's bridge to it, which leaks what
# it allocated when it finds none, is not started.
export NO_AT_BRIDGE=1
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
