# The box view opens beside the program's window, never over it, at its canvas's size
# (960 x 960, its 8 x 8 texts at their design size) or a whole multiple, on a display
# without a window manager: at 1920 x 1080 beside it on the display (the program's
# window at 640 x 480 for it), at 1366 x 768 right of it, running off the display's edge.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$IDEALGAS"
need xwininfo x11-utils
placed() {  # placed SCREEN-WIDTH SCREEN-HEIGHT: the view where it belongs, in $PLACES
  read -r -a m <<<"$(geometry_of "$WID")"
  read -r -a v <<<"$(geometry_of "$VIEW_WID")"
  PLACES="the program's window ${m[*]}, the view ${v[*]}"
  windows_apart && [ "${v[2]}" -ge 960 ] && [ $((v[2] % 960)) = 0 ] && [ "${v[2]}" = "${v[3]}" ] &&
    [ "${v[0]}" = $((m[0] + m[2])) ] && [ "${m[0]}" -ge 0 ] && [ "${m[1]}" -ge 0 ] || return 1
  # Where both fit, both lie on the display.
  [ "$1" -lt $((640 + 960)) ] || [ "$2" -lt 960 ] || { [ $((v[0] + v[2])) -le "$1" ] && [ $((v[1] + v[3])) -le "$2" ]; }
}
for screen in 1920x1080 1366x768; do
  XVFB_SCREEN=${screen}x24 start_xvfb
  start_program "$IDEALGAS" --box
  wait_for_view
  wait_until "$LIMIT" placed "${screen%x*}" "${screen#*x}" || fail "$screen: $PLACES"
  echo "$screen: $PLACES"
  close_window
  wait_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "$screen: closed: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
  kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null
  rm -f "$WORK/display"
done
echo "ok"
