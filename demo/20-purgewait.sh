#!/usr/bin/env bash
# The list-file remover cleans up a folder of files, one of them held open by another program
# for a few seconds and one read-only, and we print what it removed.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"

# The demo folder lives inside the prefix's drive C:, as an installer's leftovers would.
demo_unix="$build/wineprefix/drive_c/suite-demo"
demo_win='C:\suite-demo'
rm -rf "$demo_unix"
mkdir -p "$demo_unix/cache/thumbnails" "$demo_unix/logs" "$demo_unix/keep"
for f in cache/index.dat cache/thumbnails/a.png cache/thumbnails/b.png logs/setup.log logs/locked.log keep/notes.txt; do
  echo "demo file $f" >"$demo_unix/$f"
done
chmod a-w "$demo_unix/cache/index.dat"   # Wine shows a file without write bits as read-only
printf '%s\r\n' \
  "$demo_win\\cache\\index.dat" \
  "$demo_win\\cache\\thumbnails\\a.png" \
  "$demo_win\\cache\\thumbnails\\b.png" \
  "" \
  "$demo_win\\logs\\setup.log" \
  "$demo_win\\logs\\locked.log" \
  "$demo_win\\cache\\never-existed.tmp" >"$demo_unix/purge.lst"

echo "Before (in $demo_win):"
(cd "$demo_unix" && find . -mindepth 1 | sort | sed 's/^/  /')
echo
echo "logs\\locked.log is held open without sharing by another program for 5 seconds;"
echo "cache\\index.dat is read-only. Starting purgewait \"$demo_win\\purge.lst\" ..."
"$wine_run" "$build/bin/holdfile.exe" "$demo_win\\logs\\locked.log" purgewait-demo 5000 &
holder=$!
sleep 1
start=$(date +%s)
"$wine_run" "$build/bin/purgewait.exe" "$demo_win\\purge.lst"
end=$(date +%s)
wait "$holder" || true
echo "purgewait ended after $(( end - start )) s (a pass every 3 s until nothing is left)."
echo
echo "After:"
(cd "$demo_unix" && find . -mindepth 1 | sort | sed 's/^/  /')
echo
echo "Removed:"
for f in cache/index.dat cache/thumbnails/a.png cache/thumbnails/b.png cache/thumbnails logs/setup.log logs/locked.log logs purge.lst; do
  [ -e "$demo_unix/$f" ] || echo "  $demo_win\\${f//\//\\}"
done
