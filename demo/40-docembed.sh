#!/usr/bin/env bash
# The document embedding control: registered with regsvr32, then activated in place in the
# test container the way a page's host does it, with the fake office standing in for the
# office; we print its PostInitialize event and the office calls it made. Last, a short JScript
# through cscript creates it by ProgID, as a page's script would.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
win() { local p; p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); echo "Z:${p//\//\\}"; }

dll=$(win "$build/bin/docembed.dll")
office_key='HKLM\Software\Classes\CLSID\{82154420-0FBF-11D4-8313-005004526AB4}\InprocServer32'

echo "Registering the control: regsvr32 /s $dll"
"$wine_run" regsvr32 /s "$dll"
echo "The fake office stands in under the office's class id for this demo only."
"$wine_run" reg add "$office_key" /ve /d "$(win "$build/bin/fakeoffice.dll")" /f >/dev/null
"$wine_run" reg add "$office_key" /v ThreadingModel /d Apartment /f >/dev/null
trap '"$wine_run" reg delete "${office_key%\\InprocServer32}" /f >/dev/null 2>&1 || true' EXIT

echo
echo "In the container, with the page parameter DocUrl=file:///c:/报告/季度.sxw and readonly=true:"
"$wine_run" "$build/bin/comhost.exe" --hold 500 'DocUrl=file:///c:/报告/季度.sxw' readonly=true | sed 's/^/  /'

echo
echo "A page may not make it run office commands: with DocUrl=slot:6312 it opens a new document."
"$wine_run" "$build/bin/comhost.exe" DocUrl=slot:6312 | grep -E 'activation|event|dispatcher.dispatch' | sed 's/^/  /'

echo
demo_unix="$build/wineprefix/drive_c/suite-demo"
mkdir -p "$demo_unix"
cat >"$demo_unix/page.js" <<'JS'
var control = new ActiveXObject("docembed.SOActiveX");
control.load("file:///c:/a.sxw");
WScript.Echo("cscript: created docembed.SOActiveX by ProgID; late-bound calls return without error");
JS
echo "JScript through cscript:"
"$wine_run" cscript //nologo 'C:\suite-demo\page.js' | sed 's/^/  /'
