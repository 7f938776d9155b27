#!/usr/bin/env bash
# The tracker's resident memory after a while of sampling.
#
#   bench/tracker_memory.sh [seconds]      (default 600)
#
# Starts the Release tracker (build/release, or ZELMOR_RUN_BUILD_DIR) under a
# virtual X server with a fresh ZELMOR_HOME, plays the window manager (the active
# window's owner changes every few seconds, so activities start and end; nobody
# types under the virtual server, so the idle threshold is raised), and
# prints VmRSS and VmHWM from /proc when the time is up; then quits the tracker
# with SIGTERM and counts the activities it recorded.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZELMOR_RUN_BUILD_DIR:-$root/build/release}"
duration="${1:-600}"
program="$build/bin/ZelmorHelper"

if [[ "${ZELMOR_TRACKER_MEMORY_INNER:-}" != 1 ]]; then
    [[ -x "$program" ]] || { echo "error: $program not built (cmake --build $build)" >&2; exit 1; }
    command -v xvfb-run >/dev/null || { echo "error: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    # A stand-in window manager: makes the root window the active one, owned by a pid.
    cat > "$work/front.c" <<'C'
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>
static xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), 0);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}
int main(int argc, char** argv)
{
    if (argc != 2) return 64;
    xcb_connection_t* c = xcb_connect(0, 0);
    if (xcb_connection_has_error(c)) return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t pid = (uint32_t)atoi(argv[1]);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}
C
    cc -O2 -o "$work/front" "$work/front.c" -lxcb
    mkdir -p "$work/home/config"
    echo '{"InfoLogger_idleThreshold": {"double": 1000000}}' >"$work/home/config/info.vantorex.ZelmorHelper.json"
    export ZELMOR_TRACKER_MEMORY_INNER=1 ZELMOR_TRACKER_MEMORY_WORK="$work"
    exec xvfb-run -a dbus-run-session -- "$0" "$duration"
fi

work="$ZELMOR_TRACKER_MEMORY_WORK"
export ZELMOR_HOME="$work/home"
unset ZELMOR_TEST_MENU_ACTIONS
sleep 100000 & first=$!
sleep 100001 & second=$!
"$program" >"$work/tracker.log" 2>&1 &
tracker=$!
sleep 3
echo "tracker pid $tracker, sampling for $duration s"
start=$SECONDS
front=$first
while (( SECONDS - start < duration )); do
    "$work/front" "$front"
    front=$(( front == first ? second : first ))
    sleep 5
    kill -0 "$tracker" 2>/dev/null || { echo "error: the tracker ended early" >&2; cat "$work/tracker.log" >&2; exit 1; }
done
grep -E '^(VmRSS|VmHWM)' "/proc/$tracker/status"
kill -TERM "$tracker"
wait "$tracker" || true
kill "$first" "$second" 2>/dev/null || true
if command -v sqlite3 >/dev/null; then
    echo "activities recorded: $(sqlite3 "$ZELMOR_HOME/data/Zelmor.sqlite" \
        'SELECT count(*) FROM app_activities WHERE is_sample = 0')"
fi
