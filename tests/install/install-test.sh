#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does for a
# user, then checks what a desktop needs: the program, its shared files, a
# valid desktop entry naming the program and its icon, the icon in the
# hicolor theme, and that the installed program starts and reads its shared
# files from that prefix, not from the source tree.
#
#   tests/install/install-test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/mirl-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" || { cat "$prefix/install.log" >&2; fail "cmake --install"; }

[ -x "$prefix/bin/mirl" ] || fail "no program in bin/"
for f in rpt/djjintui.json rpt/tjxstubiaojine.json templates/daoru.xlsx templates/huiyuan.xlsx; do
  [ -f "$prefix/share/mirl/$f" ] || fail "no shared file share/mirl/$f"
done

entry="$prefix/share/applications/mirl.desktop"
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -qiE "error|warning" <<<"$report"; then fail "desktop-file-validate: $report"; fi
grep -qx "Name=Tavrin云店" "$entry" || fail "entry without the Chinese name"
grep -qx "Icon=mirl" "$entry" || fail "entry without the program's icon"
grep -qx "Exec=$prefix/bin/mirl" "$entry" || fail "entry does not start the installed program: $(grep ^Exec= "$entry")"
grep -q "^Categories=.*Office" "$entry" || fail "entry without categories"

for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/mirl.png"
  [ -f "$icon" ] || fail "no icon $icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is no PNG"
done

# The installed program, away from the build and source trees and without
# the tests' share folder: its help names the folder it reads.
help=$(cd "$prefix" && env -u MIRL_TEST_SHARE QT_QPA_PLATFORM=offscreen "$prefix/bin/mirl" --help) || fail "mirl --help failed"
grep -qF "共享文件: $prefix/share/mirl/" <<<"$help" || fail "installed program reads its shared files elsewhere: $help"
echo "installed and started from $prefix"
