#!/usr/bin/env bash
# The document embedding control: registered with regsvr32, then activated in place in the
# test container the way a page's host does it, with the fake office standing in for the
# office. First the start document and the office calls that brought it; then a page's work on
# a document (load, page count, author, a region's markers removed, a local save), with the
# commands the office got and the file it stored. Then a page's whole request against a local
# web server, and a round trip through a local FTP server where port 21 can be bound. Last, a
# short JScript through cscript creates the control by ProgID, as a page's script would.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
root=$(cd "$(dirname "$0")/.." && pwd)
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
"$wine_run" "$build/bin/comhost.exe" --hold 500 --log 'DocUrl=file:///c:/报告/季度.sxw' readonly=true | sed 's/^/  /'

echo
echo "A page may not make it run office commands: with DocUrl=slot:6312 it opens a new document."
"$wine_run" "$build/bin/comhost.exe" DocUrl=slot:6312 | grep -E 'activation|event|slot|factory' | sed 's/^/  /'

demo_unix="$build/wineprefix/drive_c/suite-demo"
mkdir -p "$demo_unix"
rm -f "$demo_unix/saved.fakedoc"
# A document of the fake office (testing/fakeoffice/README.md describes the format): a region
# named Applicant between two marker fields, a field of its own, a table, three pages.
cat >"$demo_unix/申请.fakedoc" <<'DOC'
fakeoffice document
pages 3
text 申请人：{Content="Applicant__@*Start@"}李四{Content="Applicant__@*End@"}
text 电话：{PlaceHolder="phone" Hint="电话号码"}
table Table1 A1="名称" B1="数量"
DOC
echo
echo "A page's script: load a document, read its page count, set the author, remove the markers"
echo "of the region Applicant (its text stays), save the document locally:"
"$wine_run" "$build/bin/comhost.exe" \
  --call loadEx 'file:///c:/suite-demo/申请.fakedoc' '' \
  --call getPage \
  --call setAuthor 张三 \
  --call removeControl NOTEFIELD.Applicant \
  --call save 'file:///c:/suite-demo/saved.fakedoc' | sed 's/^/  /'
echo "The stored file:"
sed 's/^/  /' "$demo_unix/saved.fakedoc"

echo
echo "A page's request end to end, against a local web server (testing/httppeer): the start"
echo "document comes from the server, read-only (the office fetches it itself; here the fake"
echo "office opens a local copy), a region and a cell are filled, a form field is added, and the"
echo "document is saved back to the server with the form fields:"
peer_log=$(mktemp)
trap 'rm -f "$peer_log"; "$wine_run" reg delete "${office_key%\\InprocServer32}" /f >/dev/null 2>&1 || true' EXIT
coproc HTTP { exec /usr/bin/python3 "$root/testing/httppeer/http_peer.py" --serve 2>"$peer_log"; }
read -r line <&"${HTTP[0]}"
port=${line#port }
start="http://127.0.0.1:$port/docs/apply.sxw"
"$wine_run" "$build/bin/comhost.exe" --office "fetch=$start file:///c:/suite-demo/申请.fakedoc" \
  "DocUrl=$start" readonly=true \
  --call setNamingValue 'FIELDS[Applicant].Content' 王五 \
  --call setNamingValue 'TABLES[Table1].B1' 3 \
  --call appendFormData docid 2024-17 '' \
  --call appendFormData 标题 入学申请 '' \
  --call saveEx "http://127.0.0.1:$port/save.jsp" 'ZozuRedive XML (Writer)' | sed 's/^/  /'
http_pid=$HTTP_PID
eval "exec ${HTTP[1]}>&-"
wait "$http_pid" || true
echo "What the web server got:"
cat "$peer_log"

echo
ftp_password=s3cret-pw.1
coproc FTP { exec /usr/bin/python3 "$root/testing/ftppeer/ftp_peer.py" --serve docs "$ftp_password" 127.0.0.21 2>"$peer_log"; }
read -r line <&"${FTP[0]}"
if [[ $line == unavailable* ]]; then
  echo "No FTP round trip: port 21 of 127.0.0.21 cannot be bound here (${line#unavailable })."
else
  scrambled=$("$SUITE_BUILD_LINUX/bin/scramble" "$ftp_password")
  ftp_url="ftp://docs:$scrambled@127.0.0.21/report.sxw"
  echo "A round trip through a local FTP server (pyftpdlib on 127.0.0.21:21). The address carries"
  echo "the password scrambled: scramble $ftp_password prints $scrambled. Stored, fetched back and read:"
  "$wine_run" "$build/bin/comhost.exe" \
    --call loadEx 'file:///c:/suite-demo/申请.fakedoc' '' \
    --call saveEx "$ftp_url" 'ZozuRedive XML (Writer)' \
    --call loadEx "$ftp_url" '' \
    --call getNamingValue 'FIELDS[Applicant].Content' | grep -E '^(call|out|event)' | sed 's/^/  /'
  read -r _ _ ftp_home _ <<<"$line"
  echo "The FTP server's folder holds: $(cd "$ftp_home" && ls); the commands it got:"
fi
ftp_pid=$FTP_PID
eval "exec ${FTP[1]}>&-"
wait "$ftp_pid" || true
cat "$peer_log"

echo
cat >"$demo_unix/page.js" <<'JS'
var control = new ActiveXObject("docembed.SOActiveX");
control.load("file:///c:/a.sxw");
var paths = control.createUnoService("dez.ada.vivu.util.PathSettings", true);
WScript.Echo("cscript: created docembed.SOActiveX by ProgID; the office's temporary folder is " +
             paths.getPropertyValue("Temp"));
JS
echo "JScript through cscript:"
"$wine_run" cscript //nologo 'C:\suite-demo\page.js' | sed 's/^/  /'
