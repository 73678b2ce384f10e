# The window shows the canvas pixel for pixel: at the largest whole scale that
# fits the screen, and letterboxed in black at that scale when resized; what is
# drawn while the program waits for a key appears without further input.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$KEYECHO"
start_xvfb  # 1280 x 1024: room for twice the canvas, not three times

start_program "$KEYECHO" 120 --dump "$WORK/canvas.png"
expect_window_shows "$WORK/canvas.png"
[ "$WIN_W.$WIN_H" = 1280.960 ] || fail "the window opened at ${WIN_W}x${WIN_H}, not 1280x960"

send_keys a  # the program marks the canvas, then waits for the next key
wait_for_output_lines 1
expect_window_shows "$WORK/canvas.png"

keys_sent=1
xdotool windowmove --sync "$WID" 0 0  # all sizes below fit on the screen there
for size in "1000 700" "1280 1024" "641 481"; do
  xdotool windowsize --sync "$WID" $size
  send_keys b
  wait_for_output_lines $((++keys_sent))
  expect_window_shows "$WORK/canvas.png"
  [ "$WIN_W $WIN_H" = "$size" ] || fail "the window is ${WIN_W}x${WIN_H}, not $size"
done

send_keys x
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS"
echo "ok"
