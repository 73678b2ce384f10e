#!/bin/bash
# Makes docs/box-view-compact.png, the README's picture of the box view's compact layout
# on a small display: `idealgas --box` under its own Xvfb of 1366 x 768, where the
# program places both windows itself (the view at 720 x 760 beside the program's window
# at 640 x 480); the run and the piston as in docs/box-view.sh, with thermal walls.
#   docs/box-view-compact.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:?usage: docs/box-view-compact.sh BUILD-DIR}" && pwd)
out=$(cd "$(dirname "$0")" && pwd)/box-view-compact.png
work=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1366x768x24 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
cd "$work"
"$build/tools/idealgas" --box --seed 3 &
program=$!
until main=$(xdotool search --onlyvisible --name '^idealgas$' | head -1) && [ -n "$main" ]; do sleep 0.1; done
until view=$(xdotool search --onlyvisible --name '^idealgas .+ Box$' | head -1) && [ -n "$view" ]; do sleep 0.1; done
xdotool windowfocus --sync "$main"
for k in n B "3 0 0 Return" "1 0 0 0 Return" "9 9 9 9 9 9 9 Return" C; do
  xdotool key --delay 40 $k
  sleep 0.5  # each question throws away the keys typed before it shows
done
sleep 4
xdotool windowfocus --sync "$view"
xdotool key w
sleep 0.5
xdotool key less
sleep 0.7
xdotool key space
sleep 0.5
"$build/tests/window/winshot" "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" --save "$out"
kill $program
echo "$out: $(stat -c %s "$out") bytes"
