# The program in its window, driven by real keys: the title screen, a new gas
# answered question by question, a run that the window shows as it goes and
# that stores slot 5 in the current directory, back to the title with q, the
# slot loaded, a new gas again, and Esc ending the program with status 0.
# Every setup screen must be, pixel for pixel, the one the headless program
# draws after the same keys.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$IDEALGAS"
start_xvfb

script_png "$WORK/title.png" ''

cd "$WORK"
start_program "$IDEALGAS"
expect_window_shows "$WORK/title.png"
[ "$WIN_W.$WIN_H" = 1280.960 ] || fail "the window opened at ${WIN_W}x${WIN_H}, not twice the canvas"
start_run A
expect_window_running

send_keys 5  # taken between two collisions: the state goes to save5.dat
slot_stored() { [ "$(stat -c %s save5.dat 2>/dev/null)" = 62976 ]; }
wait_until "$LIMIT" slot_stored || fail "no slot file save5.dat of 62976 bytes in the current directory: $(ls -l)"

send_keys q  # back to the title screen
expect_window_shows "$WORK/title.png"
send_keys 5  # the stored run goes on
wait_until "$LIMIT" window_differs "$WORK/title.png" || fail "slot 5 was not taken at the title screen"
expect_window_running  # not a refusal under the load prompt
send_keys q
expect_window_shows "$WORK/title.png"
start_run C
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "Esc during a run ended the program with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
echo "ok"
