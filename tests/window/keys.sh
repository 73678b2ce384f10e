# Keys typed on a real keyboard reach ReadKey as the program's codes, in typing
# order and each once: text keys through text input, the others as key presses.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$KEYECHO"
start_xvfb
need setxkbmap x11-xkb-utils
setxkbmap de  # a German keyboard: umlauts and sharp s have keys of their own

# xdotool key name : codes read (none for the full-screen keys).
cases=(
  "a:97" "b:98" "Z:90" "Y:89" "0:48" "1:49" "9:57" "space:32" "period:46"
  "Return:13" "KP_Enter:13" "Escape:27" "BackSpace:8" "Tab:9"
  "Up:0 72" "Down:0 80" "Left:0 75" "Right:0 77" "F1:0 59" "F10:0 68"
  "Home:0 71" "End:0 79" "Prior:0 73" "Next:0 81" "Insert:0 82" "Delete:0 83"
  "KP_Up:0 72" "KP_Delete:0 83"
  "alt+Return:" "F11:" "alt+Return:" "F11:"
  "adiaeresis:132" "Odiaeresis:153" "udiaeresis:129" "ssharp:225"
  "x:120"
)
keys=() expected=()
for c in "${cases[@]}"; do
  keys+=("${c%%:*}")
  for code in ${c#*:}; do expected+=("$code"); done
done

start_program "$KEYECHO" 120
# The first key alone, and the rest once its code came back: by then the program has
# taken the window's focus event, at which SDL reads which keys are held down.  Taken
# later (a slow or emulated machine), it would find the Alt of alt+Return held and take
# the Enter keys queued before it for the full-screen key.
send_keys "${keys[0]}"
wait_for_output_lines 1
send_keys "${keys[@]:1}"
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "keyecho ended with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
got=$(tr '\n' ' ' <"$WORK/stdout")
want="${expected[*]} "
[ "$got" = "$want" ] || fail "codes read: $got
codes typed: $want"
echo "ok: ${#keys[@]} keys gave ${#expected[@]} codes"
