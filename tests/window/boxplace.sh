# The box view opens beside the program's window, never over it, at its canvas's size
# (its 8 x 8 texts at their design size) or a whole multiple, on a display without a
# window manager, in the layout the display has room for: at 1920 x 1080 the standard
# one (960 x 960) beside the program's window on the display (that window at 640 x 480
# for it), at 1366 x 768 the compact one (720 x 760) beside it on the display; at
# 1366 x 768 the standard one asked for stands right of it, running off the display's
# edge.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$IDEALGAS"
need xwininfo x11-utils
placed() {  # placed SCREEN-WIDTH SCREEN-HEIGHT CANVAS-WIDTH CANVAS-HEIGHT ON-DISPLAY: in $PLACES
  read -r -a m <<<"$(geometry_of "$WID")"
  read -r -a v <<<"$(geometry_of "$VIEW_WID")"
  PLACES="the program's window ${m[*]}, the view ${v[*]}"
  windows_apart && [ "${v[2]}" -ge "$3" ] && [ $((v[2] % $3)) = 0 ] &&
    [ "${v[3]}" = $((v[2] / $3 * $4)) ] &&
    [ "${v[0]}" = $((m[0] + m[2])) ] && [ "${m[0]}" -ge 0 ] && [ "${m[1]}" -ge 0 ] || return 1
  if [ "$5" = yes ]; then
    [ "${v[1]}" -ge 0 ] && [ $((v[0] + v[2])) -le "$1" ] && [ $((v[1] + v[3])) -le "$2" ]
  else
    [ $((v[0] + v[2])) -gt "$1" ] || [ $((v[1] + v[3])) -gt "$2" ]
  fi
}
# screen, the layout asked for (auto: none), the canvas expected, whether on the display
for row in "1920x1080 auto 960 960 yes" "1366x768 auto 720 760 yes" \
  "1366x768 standard 960 960 no"; do
  read -r screen layout cw ch inside <<<"$row"
  XVFB_SCREEN=${screen}x24 start_xvfb
  if [ "$layout" = auto ]; then start_program "$IDEALGAS" --box; else
    start_program "$IDEALGAS" --box --box-layout "$layout"; fi
  wait_for_view
  wait_until "$LIMIT" placed "${screen%x*}" "${screen#*x}" "$cw" "$ch" "$inside" ||
    fail "$screen, $layout: $PLACES"
  echo "$screen, $layout: $PLACES"
  close_window
  wait_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "$screen: closed: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
  kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
done
echo "ok"
