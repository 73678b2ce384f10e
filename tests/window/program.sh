# The program in its window, driven by real keys: the title screen, a new gas
# answered question by question, a run that the window shows as it goes, back
# to the title with q, a second run, and Esc ending the program with status 0.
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

# The counters and histograms change while the run goes on, and the window
# follows without a key being typed.
"$WINSHOT" "$WID" --save "$WORK/run1.png" || fail "cannot read the window"
sleep 0.3
"$WINSHOT" "$WID" --save "$WORK/run2.png" || fail "cannot read the window"
! cmp -s "$WORK/run1.png" "$WORK/run2.png" || fail "the window stood still during the run"

send_keys q  # taken between two collisions: back to the title screen
expect_window_shows "$WORK/title.png"
start_run C
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "Esc during a run ended the program with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
echo "ok"
