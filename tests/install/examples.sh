#!/bin/bash
# examples.sh SCRIPT-PROGRAM EXAMPLES-DIR: every example script the package carries runs
# with idealgas-script to its end (status 0, nothing on standard error) and prints its
# stats lines, each in a directory of its own for the files it writes.
set -u
program=$1 dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
count=0
for script in "$dir"/*.txt; do
  name=$(basename "$script" .txt)
  mkdir "$work/$name"
  (cd "$work/$name" && ${IDEALGAS_EMULATOR:-} "$program" --seed 1 "$script" >stdout 2>stderr)
  status=$?
  [ $status = 0 ] || { cat "$work/$name/stderr"; fail "$name: status $status"; }
  [ -s "$work/$name/stderr" ] && { cat "$work/$name/stderr"; fail "$name: wrote to standard error"; }
  grep -q '^events=' "$work/$name/stdout" || fail "$name: no stats line"
  count=$((count + 1))
done
[ $count -ge 3 ] || fail "only $count example scripts in $dir"
echo "$count example scripts ran"
