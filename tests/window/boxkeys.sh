# The box view's window beside the program's: it opens at its canvas's size
# beside the program's window without covering it; its own keys (Space . + - s,
# the cursor keys) and a drag with the left mouse button become its commands,
# every other key typed in it reaches the program as if typed in the program's
# window, and the program's window keeps its keys (the cursor keys and Space
# too).  Closing the view closes only the view: the program reads its keys on.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$KEYECHO"
need xwininfo x11-utils
XVFB_SCREEN=$BOX_SCREEN start_xvfb

start_program "$KEYECHO" 120 --box
wait_for_view
read -r -a v <<<"$(geometry_of "$VIEW_WID")"
[ "${v[2]}x${v[3]}" = 960x600 ] || fail "the box view opened at ${v[2]}x${v[3]}, not 960x600"
windows_apart || fail "the box view ($(geometry_of "$VIEW_WID")) covers the program's window ($(geometry_of "$WID"))"
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; }
wait_until "$LIMIT" has_focus || fail "the program's window lost the keys to the box view"

focus_view
send_keys a space period plus minus KP_Add s S Left Left Up Return Escape Tab
wait_for_output_lines 4  # a Return Escape Tab: the program's codes
# A drag across the view: 100 pixels to the right.
read -r -a v <<<"$(geometry_of "$VIEW_WID")"
xdotool mousemove --sync $((v[0] + 300)) $((v[1] + 300)) mousedown 1 \
  mousemove --sync $((v[0] + 350)) $((v[1] + 300)) mousemove --sync $((v[0] + 400)) $((v[1] + 300)) mouseup 1
focus_main
send_keys Up space
wait_for_output_lines 7

close_view() { "${EMULATOR[@]}" "$WMCLOSE" "$VIEW_WID" || fail "could not ask the box view to close"; }
close_view
wait_for_output_lines 8
send_keys b x
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
got=$(tr '\n' ' ' <"$WORK/stdout")
# 2 x Left and Up: -10 and -5 degrees; the drag: 100 pixels of 0.01 rad, 57 degrees.
want="97 13 27 9 0 72 32 view closed 98 120 view: pause 1 steps 1 pace 1 scale 2 yaw 47 pitch -5 "
[ "$got" = "$want" ] || fail "keyecho printed: $got
expected:        $want"
echo "ok"
