#!/usr/bin/env bash
# The XML exchange component, loaded by name as the office loads it: an official document
# goes out as XML in the three file encodings and comes back into an empty document.
set -euo pipefail
build="$SUITE_BUILD_LINUX"
out=$(mktemp -d /tmp/xmlexchange-demo-XXXXXX)
trap 'rm -rf "$out"' EXIT
echo "Exports of xmlexchange.uno.so (nothing but the three entry points):"
nm -D --defined-only "$build/bin/xmlexchange.uno.so" | awk '{print "  " $3}'
echo
"$build/bin/xmlexchange_democlient" "$build/bin/xmlexchange.uno.so" "$out"
echo
echo "libxml2 (xmllint) reads the UTF-8 and GBK files too:"
for f in "$out"/公文-1.xml "$out"/公文-2.xml; do
  xmllint --noout "$f" && echo "  $(basename "$f"): well-formed"
done
