#!/usr/bin/env bash
# The dictionary: a demonstration installation made from our generated dictionaries, a word
# looked up through the DLL's export under Wine, the dialog's screenshot, and the result page
# it wrote as a browser renders it.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
out="$SUITE_BUILD_LINUX/demo-dictionary"
rm -rf "$out"
mkdir -p "$out"
cp -r "$build/dictionary/fixtures/tree" "$out/install"
base="Z:$out/install"
echo "Installation: $out/install (TbThes\\Lib with free.idx and freece.idx, TbThes\\Page)"
echo "Calling TbStartThesaurus(\"$base\", \"bravik\") in lexidict.dll ..."
"$wine_run" "$build/bin/lexidict_run.exe" "$base" bravik &
runner=$!
for _ in $(seq 50); do
  [ -f "$out/install/TbThes/Page/word.htm" ] && break
  sleep 0.2
done
sleep 2
import -window root -crop 450x371+287+199 "$out/dialog.png"
echo "Dialog screenshot: $out/dialog.png"
# The window closes as a user's Escape would close it.
WINEPREFIX="$build/wineprefix" WINEDEBUG=-all LC_ALL=zh_CN.UTF-8 wine "$build/bin/lexidict_run.exe" --close >/dev/null 2>&1 || true
wait "$runner" || true
echo "It wrote $out/install/TbThes/Page/word.htm:"
iconv -f gbk -t utf-8 "$out/install/TbThes/Page/word.htm" | grep -E '<title>|<b>|&nbsp;[^<]' | sed 's/^[[:space:]]*/  /'
browser=$(command -v chromium || true)
if [ -n "$browser" ]; then
  flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
         --disable-component-update --disable-sync --user-data-dir="$out/profile" --window-size=260,330)
  [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
  "$browser" "${flags[@]}" --screenshot="$out/page.png" "file://$out/install/TbThes/Page/word.htm" >/dev/null 2>&1
  rm -rf "$out/profile"
  echo "The page as a browser renders it: $out/page.png"
fi
convert "$out/dialog.png" "$out/page.png" +append "$out/side-by-side.png" 2>/dev/null &&
  echo "Both side by side: $out/side-by-side.png"
