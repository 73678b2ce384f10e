# Closing the box view, as a window manager's close button does, closes only
# the view: paused in the view at event 0, the run goes on at full speed once
# the view is gone, the program's keys still work (a digit stores a slot),
# and Esc ends the program with status 0.  Closing
# the program's window with the view open ends the program with status 0.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$IDEALGAS"
need xwininfo x11-utils
XVFB_SCREEN=$BOX_SCREEN start_xvfb
cd "$WORK"

box_setup_keys 5
script_events "$WORK/event" 0 "$BOX_SETUP_SCRIPT A"
start_box_run 5 space
expect_window_shows "$WORK/event0.png"

"${EMULATOR[@]}" "$WMCLOSE" "$VIEW_WID" || fail "could not ask the box view to close"
view_gone() { ! xwininfo -id "$VIEW_WID" 2>/dev/null | grep -q IsViewable; }
wait_until "$LIMIT" view_gone || fail "the box view is still there"
program_alive || fail "closing the box view ended the program: $(cat "$WORK/stderr")"
expect_window_running  # no longer paused
focus_main
send_keys 3
slot_stored() { [ "$(stat -c %s save3.dat 2>/dev/null)" = 62976 ]; }
wait_until "$LIMIT" slot_stored || fail "no slot file save3.dat of 62976 bytes: $(ls -l)"
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "Esc after the view was closed: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
echo "view closed, the program ran on and ended with Esc: status 0"

start_box_run 5 space
expect_window_shows "$WORK/event0.png"
close_window
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "closing the program's window: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
echo "program's window closed with the view open: status 0"
echo "ok"
