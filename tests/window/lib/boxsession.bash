# Shared by the box view's window tests (sourced after xsession.bash): the
# second window of `idealgas --box`, its picture, and the program's window at a
# known event.
#
#   BOX_SCREEN                   an Xvfb screen with room for both windows
#   find_view                    the view's window (named "idealgas – Box") of
#                                PROGRAM_PID, mapped: its id in VIEW_WID
#   wait_for_view                waits until find_view succeeds
#   focus_view / focus_main      gives the view or the program's window the keys
#   view_shot PNG                writes what the view shows
#   view_changed PNG             the view no longer shows the screenshot PNG
#   windows_apart                the two windows lie side by side, not overlapping
#   expect_main_still PNG        the program's window shows PNG (a winshot) exactly
BOX_SCREEN=2240x1024x24  # 1280 x 960 for the program's window, 960 x 600 beside it
VIEW_WID=

find_view() {
  VIEW_WID=$(xdotool search --all --onlyvisible --pid "$PROGRAM_PID" --name '^idealgas .+ Box$' 2>/dev/null |
    head -1)
  [ -n "$VIEW_WID" ] || { program_alive || fail "the program ended before its box view showed: $(cat "$WORK/stderr")"; false; }
}

wait_for_view() {
  wait_until "$LIMIT" find_view || fail "no window \"idealgas – Box\" of the program appeared"
}

focus_of() {  # focus_of WID
  xdotool windowfocus "$1" 2>/dev/null || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
focus_view() { wait_until "$LIMIT" focus_of "$VIEW_WID" || fail "the box view did not take the focus"; }
focus_main() { wait_until "$LIMIT" focus_of "$WID" || fail "the program's window did not take the focus"; }

view_shot() {  # view_shot PNG
  "${EMULATOR[@]}" "$WINSHOT" "$VIEW_WID" --save "$1" || fail "cannot read the box view"
}

view_changed() {  # view_changed PNG
  view_shot "$WORK/view-now.png"
  ! cmp -s "$1" "$WORK/view-now.png"
}

# Geometry of a window: "X Y W H" (inside, on the root window).
geometry_of() {
  local info
  info=$(xwininfo -id "$1")
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/^ *Width: *//p' <<<"$info") $(sed -n 's/^ *Height: *//p' <<<"$info")"
}

windows_apart() {
  local m v
  read -r -a m <<<"$(geometry_of "$WID")"
  read -r -a v <<<"$(geometry_of "$VIEW_WID")"
  [ $((m[0] + m[2])) -le "${v[0]}" ] || [ $((v[0] + v[2])) -le "${m[0]}" ] ||
    [ $((m[1] + m[3])) -le "${v[1]}" ] || [ $((v[1] + v[3])) -le "${m[1]}" ]
}

main_shows_shot() {  # main_shows_shot PNG
  "${EMULATOR[@]}" "$WINSHOT" "$WID" --save "$WORK/main-now.png" || fail "cannot read the window"
  cmp -s "$1" "$WORK/main-now.png"
}

# The run of a small gas: oxygen at 300 K, $1 particles, 100000 Pa, start A,
# typed in script notation (the setup's answers) and as xdotool keys.
BOX_SETUP_SCRIPT=''
box_setup_keys() {  # box_setup_keys N: sets SETUP_KEYS and BOX_SETUP_SCRIPT
  SETUP_KEYS=('n' 'B' '3 0 0 Return' "$(sed 's/./& /g' <<<"$1") Return" '1 0 0 0 0 0 Return')
  SETUP_SCRIPT=('n' 'B' '300<Enter>' "$1<Enter>" '100000<Enter>')
  BOX_SETUP_SCRIPT="${SETUP_SCRIPT[*]}"
}

# The screens idealgas-script shows after each of the events 0 .. $2 of the
# run that KEYS starts (script notation): PREFIX0.png .. PREFIX$2.png, each
# written when the next event is due, before it is shown; and the simulated
# time of each event 1 .. $2+1 in PREFIX.times, one a line.
script_events() {  # script_events PREFIX LAST KEYS
  need_file "$IDEALGAS_SCRIPT"
  local steps='' n status=0
  for ((n = 0; n <= $2; n++)); do steps="$steps wait $n png $1$n.png stats"; done
  "${EMULATOR[@]}" "$IDEALGAS_SCRIPT" --seed 1 --dir "$WORK" -e "$3 $steps <Esc>" >"$WORK/events.out" 2>&1 ||
    status=$?
  [ "$status" = 0 ] || fail "idealgas-script ended with status $status: $(cat "$WORK/events.out")"
  sed -n 's/^events=[0-9]* time_s=\([^ ]*\) .*/\1/p' "$WORK/events.out" >"$1.times"
}

# Starts `idealgas --seed 1 --box` and answers the setup of a gas of $1
# particles, each question in the program's window once it shows it (every
# screen the one idealgas-script shows after the same keys: the window is as
# without the view); then types VIEW-KEYS (xdotool names) into the box view
# and start A after them, there too.  Returns when the run's first screen
# shows; with a Space among VIEW-KEYS the run waits paused at event 0.
start_box_run() {  # start_box_run N VIEW-KEYS...
  local n=$1 i typed=''
  shift
  box_setup_keys "$n"
  [ -f "$WORK/title.png" ] || script_png "$WORK/title.png" ""
  start_program "$IDEALGAS" --seed 1 --box
  wait_for_view
  windows_apart || fail "the box view ($(geometry_of "$VIEW_WID")) covers the program's window ($(geometry_of "$WID"))"
  expect_window_shows "$WORK/title.png"
  for i in "${!SETUP_KEYS[@]}"; do
    typed="$typed ${SETUP_SCRIPT[i]}"
    [ -f "$WORK/setup$n-$i.png" ] || script_png "$WORK/setup$n-$i.png" "$typed"
    # shellcheck disable=SC2086
    send_keys ${SETUP_KEYS[i]}
    expect_window_shows "$WORK/setup$n-$i.png"
  done
  focus_view
  send_keys "$@" A
  wait_until "$LIMIT" window_differs "$WORK/setup$n-$((${#SETUP_KEYS[@]} - 1)).png" ||
    fail "the window still shows the last setup question: the run did not start"
}
