# Closing the window, as a window manager's close button does, ends the
# program with status 0 while it waits for a key.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$KEYECHO"
start_xvfb
start_program "$KEYECHO" 120
close_window
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS after the close"
grep -qx "end 0" "$WORK/stdout" || fail "keyecho did not end through the closed window: $(cat "$WORK/stdout")"
echo "ok"
