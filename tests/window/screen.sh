# The window shows the canvas pixel for pixel: at the largest whole scale that
# fits the screen, and letterboxed in black at that scale when resized or in
# full screen (F11 or Alt+Enter, each back again with the same key, also with
# no window manager to ask); what is drawn while the program waits for a key
# appears without further input.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$KEYECHO"
start_xvfb  # 1280 x 1024: room for twice the canvas, not three times

start_program "$KEYECHO" 120 --dump "$WORK/canvas.png"
expect_window_shows "$WORK/canvas.png"
[ "$WIN_W.$WIN_H" = 1280.960 ] || fail "the window opened at ${WIN_W}x${WIN_H}, not 1280x960"
opened="$WIN_X $WIN_Y $WIN_W $WIN_H"

keys_sent=0
# Types KEYS and then b, and waits until the program has read the b: every
# key before it has been handled.
send_keys_then_b() {
  send_keys "$@" b
  wait_for_output_lines $((++keys_sent))
}

send_keys_then_b  # the program marks the canvas, then waits for the next key
expect_window_shows "$WORK/canvas.png"

for toggle in F11 alt+Return; do
  send_keys_then_b "$toggle"
  expect_window_shows "$WORK/canvas.png"
  [ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "0 0 1280 1024" ] ||
    fail "$toggle: the window is ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, not the whole screen"
  send_keys_then_b "$toggle"
  expect_window_shows "$WORK/canvas.png"
  [ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "$opened" ] ||
    fail "$toggle twice: the window is ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, not back as it was"
done

xdotool windowmove --sync "$WID" 0 0  # all sizes below fit on the screen there
for size in "1000 700" "1280 1024" "641 481"; do
  xdotool windowsize --sync "$WID" $size
  send_keys_then_b
  expect_window_shows "$WORK/canvas.png"
  [ "$WIN_W $WIN_H" = "$size" ] || fail "the window is ${WIN_W}x${WIN_H}, not $size"
done
send_keys_then_b F11 F11  # back to the size the user gave it
expect_window_shows "$WORK/canvas.png"
[ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "0 0 641 481" ] ||
  fail "F11 twice: the window is ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, not 641x481 at 0,0"

send_keys x
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS"
echo "ok"
