# Where the window program keeps its slot files: with --data-dir in the user's data
# directory ($XDG_DATA_HOME/idealgas, made at the start), with --dir in the directory
# named, never in the current directory; the slot stored under --data-dir loads at
# the title screen of a program started with --dir on that directory.
source "$(dirname "$0")/lib/xsession.bash"
need_file "$IDEALGAS"
start_xvfb

script_png "$WORK/title.png" ''
mkdir "$WORK/cwd"
cd "$WORK/cwd"

XDG_DATA_HOME="$WORK/data" start_program "$IDEALGAS" --data-dir
[ -d "$WORK/data/idealgas" ] || fail "--data-dir did not make $WORK/data/idealgas"
expect_window_shows "$WORK/title.png"
start_run A
expect_window_running
send_keys 5
slot_stored() { [ "$(stat -c %s "$WORK/data/idealgas/save5.dat" 2>/dev/null)" = 62976 ]; }
wait_until "$LIMIT" slot_stored || fail "no save5.dat of 62976 bytes in the data directory: $(ls -lR "$WORK/data")"
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "--data-dir: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"

start_program "$IDEALGAS" --dir "$WORK/data/idealgas"
expect_window_shows "$WORK/title.png"
send_keys 5  # the slot stored above goes on
wait_until "$LIMIT" window_differs "$WORK/title.png" || fail "slot 5 was not taken from --dir"
expect_window_running
send_keys Escape
wait_program
[ "$PROGRAM_STATUS" = 0 ] || fail "--dir: status $PROGRAM_STATUS: $(cat "$WORK/stderr")"
[ -z "$(ls -A "$WORK/cwd")" ] || fail "files in the current directory: $(ls -A "$WORK/cwd")"
echo "ok"
