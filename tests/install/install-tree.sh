#!/bin/bash
# install-tree.sh BUILD-DIR: `cmake --install` into a DESTDIR under a prefix of its own
# puts exactly the expected files there and nothing anywhere else, the icons have the
# sizes their folders name, and the installed idealgas-script runs.
set -u
build=$1
prefix=/opt/idealgas-check
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/root
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "cmake --install failed"; }

programs="idealgas idealgas-script"
[ -e "$build/tools/idealgas-bench" ] && programs="$programs idealgas-bench"
icons="48 64 128 256"
{
  for p in $programs; do
    echo "bin/$p"
    [ -e "$build/man/$p.1.gz" ] && echo "share/man/man1/$p.1.gz"
  done
  echo share/applications/idealgas.desktop
  for s in $icons; do echo "share/icons/hicolor/${s}x${s}/apps/idealgas.png"; done
  echo share/metainfo/org.idealgas.IdealGas.metainfo.xml
  echo share/doc/idealgas/copyright
  echo share/doc/idealgas/changelog.Debian.gz
  if [ -e "$build/doc/README.md.gz" ]; then
    echo share/doc/idealgas/README.md.gz
    echo share/doc/idealgas/columns.txt.gz
  fi
  echo share/doc/idealgas/examples/plot-trace.gp
  for e in "$(dirname "$0")"/../../docs/examples/*.txt; do echo "share/doc/idealgas/examples/$(basename "$e")"; done
  echo share/lintian/overrides/idealgas
} | sed "s|^|.$prefix/|" | sort >"$work/expected"
(cd "$dest" && find . ! -type d | sort) >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "the installed files differ from the list (- expected, + installed)"

# Outside /usr the menu starts the installed program by its full path, the main entry and
# its action alike; the action opens the box view.
entry=$dest$prefix/share/applications/idealgas.desktop
execs=$(grep '^Exec=' "$entry")
[ "$execs" = "Exec=$prefix/bin/idealgas --data-dir
Exec=$prefix/bin/idealgas --data-dir --box" ] || fail "the desktop entry's Exec lines: $execs"
bash "$(dirname "$0")/validate.sh" desktop "$entry" >"$work/validate" ||
  { status=$?; cat "$work/validate"; [ $status = 77 ] || fail "the installed desktop entry is not valid"; }

for p in $programs; do
  [ -x "$dest$prefix/bin/$p" ] || fail "bin/$p is not executable"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
for s in $icons; do
  f=$dest$prefix/share/icons/hicolor/${s}x${s}/apps/idealgas.png
  size=$(od -An -tu1 -j16 -N8 "$f" | awk '{ print $1*2^24+$2*2^16+$3*2^8+$4 "x" $5*2^24+$6*2^16+$7*2^8+$8 }')
  [ "$size" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $size"
done
# The installed program, not the one in the build tree, started from elsewhere.
out=$(cd / && ${IDEALGAS_EMULATOR:-} "$dest$prefix/bin/idealgas-script" --help 2>&1) ||
  { echo "$out"; fail "the installed idealgas-script --help failed"; }
echo "installed under DESTDIR$prefix: $(wc -l <"$work/actual") files, as listed"
