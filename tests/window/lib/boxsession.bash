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
