#!/bin/bash
# validate.sh desktop FILE | metainfo FILE: the desktop entry or the AppStream
# metadata against its validator; a warning fails as an error does.  Exit 77 (skipped)
# when the validator is not installed.
set -u
kind=$1 file=$2
case $kind in
  desktop) tool=desktop-file-validate; cmd=(desktop-file-validate "$file") ;;
  metainfo) tool=appstreamcli; cmd=(appstreamcli validate --no-net --explain "$file") ;;
  *) echo "validate.sh: unknown kind $kind" >&2; exit 2 ;;
esac
command -v "$tool" >/dev/null || { echo "$tool not installed: skipped"; exit 77; }
out=$("${cmd[@]}" 2>&1); status=$?
echo "$out"
[ $status = 0 ] || { echo "FAIL: $tool exited with $status"; exit 1; }
# desktop-file-validate exits 0 after warnings; its hints are advice only.
if grep -qE '(error|warning):' <<<"$out"; then echo "FAIL: $tool reported problems"; exit 1; fi
exit 0
