#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb that ends with the command, so tests
# that open windows run on machines without a display and side by side without sharing one.
set -euo pipefail

display_file=$(mktemp)
xvfb_pid=

stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$display_file"
}
trap stop_xvfb EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!

for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb stopped before it gave a display" >&2
        exit 1
    fi
    sleep 0.05
done

if ! [ -s "$display_file" ]; then
    echo "Xvfb gave no display within 10 seconds" >&2
    exit 1
fi

DISPLAY=":$(head -n 1 "$display_file")"
export DISPLAY
"$@"
