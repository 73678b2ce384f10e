# The box view's experiments in its window: their keys (* / < > w x u, the
# keypad's * and / too, and the capitals W X U) become the view's inputs in the
# order typed, a press of the left mouse button a click at the canvas's pixel
# under it, at the view's own size and after the window was made smaller (the
# canvas shown scaled, its pixels found through the scaling).  The program's
# window keeps its keys: the same characters typed there reach the program.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$KEYECHO"
need xwininfo x11-utils
XVFB_SCREEN=$BOX_SCREEN start_xvfb

start_program "$KEYECHO" 113 --box --inputs
wait_for_view
focus_view
send_keys asterisk slash less greater w x u KP_Multiply KP_Divide W X U
wait_for_output_lines 12
# At its own size (960 x 600): a window pixel is a canvas pixel.
read -r -a v <<<"$(geometry_of "$VIEW_WID")"
[ "${v[2]}x${v[3]}" = 960x600 ] || fail "the box view opened at ${v[2]}x${v[3]}, not 960x600"
xdotool mousemove --sync $((v[0] + 130)) $((v[1] + 570)) click 1
wait_for_output_lines 13
# Half as large: the canvas at half its size, its pixel (130, 570) under (65, 285).
xdotool windowsize --sync "$VIEW_WID" 480 300
shrunk() { read -r -a v <<<"$(geometry_of "$VIEW_WID")"; [ "${v[2]}x${v[3]}" = 480x300 ]; }
wait_until "$LIMIT" shrunk || fail "the box view did not take the size 480x300"
xdotool mousemove --sync $((v[0] + 65)) $((v[1] + 285)) click 1
wait_for_output_lines 14
# Typed in the program's window, the same characters are the program's.
focus_main
send_keys asterisk w q
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
got=$(tr '\n' ' ' <"$WORK/stdout")
want="input heat input cool input in input out input walls input hole input pump input heat input cool "
want+="input walls input hole input pump input click 130 570 input click 130 570 42 119 113 "
want+="view: pause 0 steps 0 pace 0 scale 0 yaw 0 pitch 0 "
[ "$got" = "$want" ] || fail "keyecho printed: $got
expected:        $want"
echo "ok"
