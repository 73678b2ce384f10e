# Without a display there is no window: the program says why, then the
# graphics error line, and ends with status 1 instead of running unseen.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$IDEALGAS"
cd "$WORK"

# A display number that no server holds: no socket and no lock file of it.
unused=65531
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused - 1)); done

for display in unset ":$unused"; do
  status=0
  if [ "$display" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
      timeout "$LIMIT" "${EMULATOR[@]}" "$IDEALGAS" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null || status=$?
  else
    env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=$display \
      timeout "$LIMIT" "${EMULATOR[@]}" "$IDEALGAS" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null || status=$?
  fi
  [ "$status" = 1 ] || fail "DISPLAY $display: status $status, not 1"
  [ "$(tail -1 "$WORK/stderr")" = "BGI Error: Graphics not initialized (use InitGraph)" ] ||
    fail "DISPLAY $display: the last line on standard error is not the graphics error: $(cat "$WORK/stderr")"
  reason=$(grep '^idealgas: ' "$WORK/stderr") || fail "DISPLAY $display: no reason given"
  [ ! -s "$WORK/stdout" ] || fail "DISPLAY $display: output on standard output: $(cat "$WORK/stdout")"
  echo "DISPLAY $display: $reason"
done
echo "ok"
