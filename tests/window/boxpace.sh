# Slow motion in the box view: a small gas paused at event 0 at the slowest
# pace (one crossing of the box by a molecule of mean speed in 8 s), then
# resumed.  The view's picture moves between events, while the events carried
# out are no more than the pace allows: paused again, the program's window
# shows the screen of an event n (as idealgas-script draws it) whose simulated
# time the pace reaches within the real time that passed.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$IDEALGAS"
need xwininfo x11-utils
need python3 python3
XVFB_SCREEN=$BOX_SCREEN start_xvfb
cd "$WORK"

particles=5 last=60
box_setup_keys $particles
script_events "$WORK/event" $last "$BOX_SETUP_SCRIPT A"
slowest=()
for _ in $(seq 13); do slowest+=(minus); done  # from full speed down to the slowest step
start_box_run $particles "${slowest[@]}" space
expect_window_shows "$WORK/event0.png"

# Simulated seconds per real second at the slowest pace: the box's edge (from the
# ideal-gas law) over the mean speed of oxygen at 300 K, an eighth of it.
rate=$(python3 -c '
import math
R, NA, T, p, N, M = 8.3143, 6.02245e23, 300, 100000, '"$particles"', 0.032
edge = (N * R * T / (NA * p)) ** (1 / 3)
print(edge / math.sqrt(8 * R * T / (math.pi * M)) / 8)')

view_shot "$WORK/view0.png"
start=$(date +%s.%N)
send_keys space  # resume, in slow motion
wait_until "$LIMIT" view_changed "$WORK/view0.png" || fail "resumed in slow motion, the box view stood still"
cp "$WORK/view-now.png" "$WORK/view1.png"
wait_until "$LIMIT" view_changed "$WORK/view1.png" || fail "the box view moved once, then stood still"
wait_until "$LIMIT" window_differs "$WORK/event0.png" || fail "in slow motion no event came"
send_keys space  # paused again
elapsed=$(python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]))" "$start" "$(date +%s.%N)")

shown=
which_event() {
  local n
  for ((n = 1; n <= last; n++)); do
    if window_matches "$WORK/event$n.png"; then shown=$n; return 0; fi
  done
  false
}
wait_until "$LIMIT" which_event ||
  fail "paused again, the program's window shows none of the events 1 .. $last: far more than the pace allows"
# Event n's time is line n of the times (event 1 on line 1).
t=$(sed -n "${shown}p" "$WORK/event.times")
python3 -c "import sys; t, r, e = map(float, sys.argv[1:]); sys.exit(0 if t <= 1.5 * r * e else 1)" \
  "$t" "$rate" "$elapsed" ||
  fail "event $shown at $t s simulated came within $elapsed s at $rate simulated s per s"
echo "slow motion: event $shown (at $t s) within $elapsed s at $rate s/s"
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "Esc ended the program with status $PROGRAM_STATUS"
echo "ok"
