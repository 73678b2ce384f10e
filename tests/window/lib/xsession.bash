# Shared by the window tests (sourced, not run): a private X server, a program's
# window in it, real keys, and the window's picture compared with an image.
#
# Each test is called as: bash TEST.sh PATH-TO-idealgas PATH-TO-idealgas-script
# The helpers keyecho, wmclose and winshot are built in tests/window of the same
# build tree.  In a cross build every program of the build tree runs through the
# emulator command in IDEALGAS_EMULATOR (set by ctest; empty in a native build).
# Without Xvfb a test skips (status 77); everything else it needs missing is a
# failure.
#
#   start_xvfb                   own Xvfb on a free display; killed at exit
#   script_png PNG KEYS          the screen idealgas-script shows after KEYS, as PNG
#   start_run DIST               at the title screen of idealgas: a new gas, each
#                                question answered once the window shows it, and
#                                distribution DIST; returns when the run shows
#   expect_window_running        the window keeps changing by itself
#   start_program CMD ARGS...    runs CMD, waits for its window "idealgas" (its own,
#                                mapped), focuses it
#   send_keys KEYS...            xdotool key names, typed one after the other
#   expect_window_shows IMAGE [--fill]
#                                the window shows IMAGE (640 x 480) at its scale,
#                                letterboxed in black (--fill: as large as it fits);
#                                retried while it is repainted
#   close_window                 WM_DELETE_WINDOW, as a window manager's close button
#   wait_program                 waits for CMD to end; its status in PROGRAM_STATUS
#
# Every wait is for a state (a file renamed into place, a line printed, the
# window's picture or focus); LIMIT seconds only bound how long a test may hang.
set -euo pipefail

IDEALGAS=${1:?usage: TEST.sh PATH-TO-idealgas PATH-TO-idealgas-script}
IDEALGAS_SCRIPT=${2:-}
BUILD_DIR=$(cd "$(dirname "$IDEALGAS")/.." && pwd)
HELPERS=$BUILD_DIR/tests/window
KEYECHO=$HELPERS/keyecho
WMCLOSE=$HELPERS/wmclose
WINSHOT=$HELPERS/winshot
SKIP=77  # ctest counts this status as skipped
read -r -a EMULATOR <<<"${IDEALGAS_EMULATOR:-}"  # prefix of every program built here
LIMIT=60  # seconds a wait may take before the test fails

WORK=$(mktemp -d "${TMPDIR:-/tmp}/idealgas-window.XXXXXX")
XVFB_PID=
PROGRAM_PID=
PROGRAM_STATUS=
WID=

cleanup() {
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {  # need COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || fail "$1 not found: install the Debian package $2"
}

need_file() {
  [ -x "$1" ] || fail "$1 is not built"
}

# Waits until the command succeeds; false once it has failed for $1 seconds
# and at least 10 times (a slow machine gets its tries).
wait_until() {
  local end=$((SECONDS + $1)) tries=0
  shift
  until "$@"; do
    tries=$((tries + 1))
    [ "$SECONDS" -lt "$end" ] || [ "$tries" -lt 10 ] || return 1
    sleep 0.1
  done
}

has_line() { [ -s "$1" ] && [ "$(wc -l <"$1")" -ge 1 ]; }

start_xvfb() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb not found (Debian package xvfb): no X server to open windows on"
    exit $SKIP
  fi
  need xdotool xdotool
  # -noreset: the server keeps its keyboard settings when the last client leaves.
  # -displayfd: the server takes a free display and writes its number to fd 3.  The file
  # of a server before is gone first: the shell opens (and empties) it only in the
  # background job, which the wait below could otherwise outrun and read the old number.
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${XVFB_SCREEN:-1280x1024x24}" \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  wait_until "$LIMIT" has_line "$WORK/display" ||
    fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
  export DISPLAY=:$(head -1 "$WORK/display")
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

program_alive() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# The program's window: named "idealgas", mapped, and made by PROGRAM_PID.
find_window() {
  WID=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^idealgas$' 2>/dev/null |
    head -1)
  [ -n "$WID" ] || { program_alive || fail "the program ended before its window showed: $(cat "$WORK/stderr")"; false; }
}

# The program's window has the keyboard focus.  Tried again from the search
# should the window found be gone by the time it is focused (BadWindow).
focus_window() {
  find_window || return 1
  xdotool windowfocus "$WID" 2>/dev/null || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]
}

start_program() {
  "${EMULATOR[@]}" "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  PROGRAM_PID=$!
  wait_until "$LIMIT" focus_window || fail "no window \"idealgas\" of the program appeared and took the focus"
}

send_keys() {
  xdotool key --delay 40 "$@"
}

# Waits until the program has printed at least $1 lines.
wait_for_output_lines() {
  local lines=$1
  enough() { [ "$(wc -l <"$WORK/stdout")" -ge "$lines" ]; }
  wait_until "$LIMIT" enough || fail "the program printed $(wc -l <"$WORK/stdout") lines, not $lines"
}

# Window geometry: sets WIN_X WIN_Y WIN_W WIN_H (inside, on the root window).
window_geometry() {
  local info
  info=$(xwininfo -id "$WID")
  WIN_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIN_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
  WIN_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

window_matches() {  # window_matches IMAGE [--fill]
  window_geometry
  local screen
  read -r -a screen <<<"$(xdotool getdisplaygeometry)"
  [ "$WIN_X" -ge 0 ] && [ "$WIN_Y" -ge 0 ] &&
    [ $((WIN_X + WIN_W)) -le "${screen[0]}" ] && [ $((WIN_Y + WIN_H)) -le "${screen[1]}" ] ||
    fail "the window (${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y) does not lie wholly on the screen"
  local status=0
  DIFFERENT=$("${EMULATOR[@]}" "$WINSHOT" "$WID" --compare "$1" ${2:+"$2"} --keep "$WORK" 2>&1) || status=$?
  [ "$status" -le 1 ] || fail "$DIFFERENT"
  [ "$status" = 0 ]
}

# The window shows IMAGE (640 x 480) at the largest whole scale that fits it (with
# --fill as the largest 4:3 rectangle), centred on black; retried for a while, as the
# program may still be drawing.
expect_window_shows() {  # expect_window_shows IMAGE [--fill]
  need xwininfo x11-utils
  need_file "$WINSHOT"
  wait_until "$LIMIT" test -f "$1" || fail "no picture $1 was written"
  if ! wait_until "$LIMIT" window_matches "$1" ${2:+"$2"}; then
    local keep
    keep=$(mktemp -d "${TMPDIR:-/tmp}/idealgas-window-failed.XXXXXX")
    cp "$WORK/window.png" "$keep/" 2>/dev/null || true
    cp "$1" "$keep/expected.png"
    fail "the window does not show $1: $DIFFERENT (pictures in $keep)"
  fi
}

# The screen idealgas-script leaves after typing KEYS (script notation) and
# waiting for the next key.
script_png() {  # script_png PNG KEYS
  need_file "$IDEALGAS_SCRIPT"
  local status=0
  "${EMULATOR[@]}" "$IDEALGAS_SCRIPT" --seed 1 --dir "$WORK" --png "$1" -e "$2" >"$WORK/script.out" 2>&1 || status=$?
  [ "$status" = 3 ] || fail "idealgas-script -e '$2' ended with status $status: $(cat "$WORK/script.out")"
}

# At the title screen of idealgas: oxygen at 300 K, 100 particles, 100000 Pa
# and the initial distribution $1 (A, B or C).  Every question throws away keys
# typed ahead, so each answer waits until the window shows its question; every
# screen must be the one the headless program draws after the same keys.
start_run() {  # start_run DIST
  local keys=('n' 'B' '3 0 0 Return' '1 0 0 Return' '1 0 0 0 0 0 Return')
  local script=('n' 'B' '300<Enter>' '100<Enter>' '100000<Enter>')
  local i typed=''
  # The load prompt, too, throws away keys typed before it is shown.
  [ -f "$WORK/title.png" ] || script_png "$WORK/title.png" ""
  expect_window_shows "$WORK/title.png"
  for i in "${!keys[@]}"; do
    typed="$typed ${script[i]}"
    [ -f "$WORK/setup$i.png" ] || script_png "$WORK/setup$i.png" "$typed"
    # shellcheck disable=SC2086
    send_keys ${keys[i]}
    expect_window_shows "$WORK/setup$i.png"
  done
  send_keys "$1"
  wait_until "$LIMIT" window_differs "$WORK/setup$((${#keys[@]} - 1)).png" ||
    fail "the window still shows the last setup question: the run did not start, or is not shown"
}

window_differs() { ! window_matches "$1"; }

# A run goes on: its counters and histograms change, and the window follows
# without a key being typed.
expect_window_running() {
  "${EMULATOR[@]}" "$WINSHOT" "$WID" --save "$WORK/running0.png" || fail "cannot read the window"
  wait_until "$LIMIT" window_changed "$WORK/running0.png" ||
    fail "the window stood still for $LIMIT s: no run is shown"
}

window_changed() {  # window_changed PNG: the window no longer shows the screenshot PNG
  "${EMULATOR[@]}" "$WINSHOT" "$WID" --save "$WORK/running.png" || fail "cannot read the window"
  ! cmp -s "$1" "$WORK/running.png"
}

close_window() {
  need_file "$WMCLOSE"
  "${EMULATOR[@]}" "$WMCLOSE" "$WID" || fail "could not ask the window to close"
}

wait_program() {
  ended() { ! program_alive; }
  wait_until "$LIMIT" ended || fail "the program did not end"
  PROGRAM_STATUS=0
  wait "$PROGRAM_PID" || PROGRAM_STATUS=$?
  PROGRAM_PID=
}
