# Closing the window, as a window manager's close button does, ends the
# program with status 0: while it waits for a key at the title screen, and
# during a run, where it is noticed between two collisions.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$IDEALGAS"
start_xvfb
cd "$WORK"

for moment in title run; do
  start_program "$IDEALGAS"
  if [ "$moment" = run ]; then
    start_run A
  fi
  close_window
  wait_program
  [ "$PROGRAM_STATUS" = 0 ] || fail "closed at the $moment: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
  echo "closed at the $moment: status 0"
done
echo "ok"
