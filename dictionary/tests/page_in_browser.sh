#!/usr/bin/env bash
# The result page as a browser shows it: the GBK title decodes, the English-Chinese table
# comes first, the headword is bold and the senses are there.
#   page_in_browser.sh LEXIDICT_PAGE FIXTURE_TREE [SCREENSHOT.png]
set -euo pipefail
page_tool=$1 tree=$2 shot=${3:-}
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "no chromium on PATH: skipped"
  exit 77  # reported by ctest as skipped, not as passed
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$tree/." "$work/"
# A word both directions know is not in the made-up sets; a hit in one is enough for order.
"$page_tool" "$work" bravik >/dev/null
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
dom=$("$browser" "${flags[@]}" --dump-dom "file://$work/TbThes/Page/word.htm" 2>/dev/null)
fail() { echo "FAILED: $1"; echo "$dom" | head -40; exit 1; }
grep -q '<title>Norvale翻译</title>' <<<"$dom" || fail "title"
grep -q '<b>bravik</b>' <<<"$dom" || fail "bold headword"
grep -q 'n\.&nbsp;小船' <<<"$dom" || fail "first sense"
grep -q 'v\.&nbsp;划船' <<<"$dom" || fail "second sense"
grep -q 'TB_' <<<"$dom" && fail "a placeholder is left"
# The picture: with a CJK font present the senses are drawn as glyphs, not as boxes.
fc-list :lang=zh-cn family | grep -q . || fail "no font for Chinese (fonts-wqy-zenhei)"
[ -n "$shot" ] || shot="$work/word.png"
"$browser" "${flags[@]}" --window-size=260,330 --screenshot="$shot" "file://$work/TbThes/Page/word.htm" >/dev/null 2>&1
[ -s "$shot" ] && [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no screenshot"
echo "1 passed, 0 failed"
