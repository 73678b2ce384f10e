# Full screen on displays whose height is no whole multiple of 480 (a projector's
# 1366 x 768, 1280 x 800, 1920 x 1080): the window opens at the largest whole multiple
# that fits, full screen (F11) shows the screen as large as it fits, centred on black,
# every pixel one canvas pixel's colour, and F11 again brings the window back as it
# was; with --scale whole full screen keeps the whole multiple.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$KEYECHO"
need_file "$IDEALGAS"

# A fresh Xvfb of the screen $1 (WxH) for the next program.
restart_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  XVFB_SCREEN=${1}x24 start_xvfb
}

geometry_is() {  # geometry_is X Y W H
  window_geometry
  [ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "$*" ]
}

# The window's geometry becomes X Y W H, then it shows IMAGE: expect_at "X Y W H" IMAGE [--fill]
expect_at() {
  local at=$1
  shift
  # shellcheck disable=SC2086
  wait_until "$LIMIT" geometry_is $at || fail "the window is ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, not $at"
  expect_window_shows "$@"
}

for display in "1366 768 640" "1280 800 640" "1920 1080 1280"; do
  read -r dw dh ww <<<"$display"
  restart_xvfb "${dw}x$dh"
  start_program "$KEYECHO" 120 --dump "$WORK/canvas.png"
  window_geometry
  opened="$WIN_X $WIN_Y $WIN_W $WIN_H"
  [ "$WIN_W" = "$ww" ] || fail "${dw}x$dh: the window opened ${WIN_W} wide, not $ww"
  expect_window_shows "$WORK/canvas.png"
  send_keys F11
  expect_at "0 0 $dw $dh" "$WORK/canvas.png" --fill
  echo "${dw}x$dh full screen: $DIFFERENT"
  send_keys F11
  expect_at "$opened" "$WORK/canvas.png"
  send_keys x
  wait_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS"
done

# The program itself, at the projector's size: fill by default, whole when asked.
restart_xvfb 1366x768
script_png "$WORK/title.png" ''
for scale in "" whole fill; do
  start_program "$IDEALGAS" ${scale:+--scale "$scale"}
  expect_at "363 144 640 480" "$WORK/title.png"
  send_keys F11
  if [ "$scale" = whole ]; then
    expect_at "0 0 1366 768" "$WORK/title.png"
  else
    expect_at "0 0 1366 768" "$WORK/title.png" --fill
  fi
  echo "idealgas ${scale:+--scale $scale }full screen: $DIFFERENT"
  close_window
  wait_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "idealgas ended with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
done
echo "ok"
