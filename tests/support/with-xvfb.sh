#!/bin/sh
# Runs a test program on an X server of its own (1920x1080): Xvfb picks a free display
# and reports it. Exits 77 (skipped) when Xvfb is not installed, and fails
# when it is installed but does not start.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb not installed: skipped"; exit 77; }
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
server=$!
read -r number <"$dir/display"
rm -rf "$dir"
if [ -z "$number" ]; then
    kill "$server" 2>/dev/null
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
