#!/usr/bin/env bash
# Runs one command on a private X server: Xvfb picks a free display number
# itself (-displayfd), so that several window tests can run at once; the
# command runs with DISPLAY and QT_QPA_PLATFORM=xcb; the server stops with it.
#
#   scripts/xvfb-test.sh build/tests/desktop/tests_desktop tst_realdisplay
set -u
dir=$(mktemp -d /tmp/mirl-xvfb.XXXXXX)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 200); do
  grep -q . "$dir/display" 2>/dev/null && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if ! grep -q . "$dir/display"; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
export QT_QPA_PLATFORM=xcb
"$@"
