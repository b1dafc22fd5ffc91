#!/bin/sh
# Compiler launcher of the one-unit checks: they exist to show name clashes,
# which the compiler's front end finds; no object code is needed. The empty
# object file stands for the passed check, so that ninja runs it again only
# when a source changed.
out=
prev=
for a do
  [ "$prev" = -o ] && out=$a
  prev=$a
done
"$@" -fsyntax-only || exit
: >"$out"
