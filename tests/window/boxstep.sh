# The box view of `idealgas --box` on a small gas with a fixed seed, paused by
# a Space typed into the view during the setup: the run waits at event 0, the
# view shows one disc per molecule, the program's window stands still while
# the view is turned, and each '.' carries out exactly one event.  The
# program's window shows, pixel for pixel, what the program without the view
# (idealgas-script, same seed) shows after the same keys and events: every
# setup screen, event 0, 1 and 2.  Esc typed into the view ends the program.
source "$(dirname "$0")/lib/xsession.bash"
source "$(dirname "$0")/lib/boxsession.bash"
need_file "$IDEALGAS"
need xwininfo x11-utils
need python3 python3
XVFB_SCREEN=$BOX_SCREEN start_xvfb
cd "$WORK"

particles=5
box_setup_keys $particles
script_events "$WORK/event" 2 "$BOX_SETUP_SCRIPT A"

start_box_run $particles space
expect_window_shows "$WORK/event0.png"

# One disc per molecule in the box's square (the left 600 x 600 pixels of the
# view, shown at its own size): the patches of colour other than the
# background, the box's edges, the texts and the mark.
view_shot "$WORK/view0.png"
read -r discs sizes < <(python3 "$(dirname "$0")/discs.py" "$WORK/view0.png" 0 0 599 599 \
  --ignore 808080 C0C0C0 FFFFFF)
[ "$discs" = "$particles" ] || fail "the box view shows $discs discs (sizes $sizes), not $particles (picture: $WORK/view0.png)"
echo "paused at event 0: $discs discs"

# Paused: turning the box redraws the view, the gas and its counters stand still.
send_keys Left Left Up
wait_until "$LIMIT" view_changed "$WORK/view0.png" || fail "the box view did not turn"
window_matches "$WORK/event0.png" || fail "paused, the program's window changed: $DIFFERENT"
cp "$WORK/view-now.png" "$WORK/view-turned.png"
send_keys Right Right Down  # back as it was
wait_until "$LIMIT" view_changed "$WORK/view-turned.png" || fail "the box view did not turn back"

for n in 1 2; do
  view_shot "$WORK/view-before.png"
  send_keys period
  expect_window_shows "$WORK/event$n.png"
  wait_until "$LIMIT" view_changed "$WORK/view-before.png" || fail "step $n: the box view stood still"
  # Still at event n once the view has been redrawn for a turn.
  view_shot "$WORK/view-step.png"
  send_keys Left
  wait_until "$LIMIT" view_changed "$WORK/view-step.png" || fail "step $n: the box view did not turn"
  window_matches "$WORK/event$n.png" || fail "after step $n the run went on: $DIFFERENT"
  echo "step $n: event $n shown"
done

send_keys Escape  # typed into the view: ends the program as in its window
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "Esc ended the program with status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
echo "ok"
