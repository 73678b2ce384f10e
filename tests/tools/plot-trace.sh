#!/bin/sh
# The trace picture's gnuplot program on a short trace of idealgas-script: a PNG, and not
# a word from gnuplot (a column it cannot find by its name is only a warning there).
#   plot-trace.sh GNUPLOT IDEALGAS-SCRIPT PLOT-TRACE.GP
set -eu
gnuplot=$1 script=$2 plot=$3
if [ -z "$gnuplot" ] || [ ! -x "$gnuplot" ]; then
  echo "gnuplot not found: the package gnuplot-nox (deps-test.txt, make deps-test) has it"
  exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$script" --seed 2 --trace "$dir/trace.csv" --every 100 \
  -e 'n b 300<Enter> 50<Enter> 100000<Enter> C wait 3000 <Esc>'
"$gnuplot" -c "$plot" "$dir/trace.csv" "$dir/trace.png" "a short trace" > "$dir/said" 2>&1
if [ -s "$dir/said" ]; then
  echo "gnuplot said:"
  cat "$dir/said"
  exit 1
fi
signature=$(head -c 8 "$dir/trace.png" | od -An -tx1 | tr -d ' \n')
if [ "$signature" != 89504e470d0a1a0a ]; then
  echo "no PNG written"
  exit 1
fi
