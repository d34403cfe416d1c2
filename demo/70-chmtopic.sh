#!/usr/bin/env bash
# The help topic opener: a help folder with the compiled help and its id map; we call
# StartHelpByID for a few ids, first with a recording stand-in registered for the help control
# (to print exactly what HTML Help is asked for), then with the real control, which opens its
# help window.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
key='HKLM\Software\Classes\CLSID\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\InprocServer32'

demo_unix="$build/wineprefix/drive_c/suite-help demo"
demo_win='C:\suite-help demo'
rm -rf "$demo_unix"
mkdir -p "$demo_unix"
cp "$build/bin/chmtopic-smoke/tollaby.chm" "$demo_unix/"
# The map: 42 -> /topics/start.htm, 7 -> topics/start.htm (no leading slash).
printf '\x02\x00\x0242\x11/topics/start.htm\x017\x10topics/start.htm' >"$demo_unix/tbHelpId.map"
echo "Help folder $demo_win: tollaby.chm and tbHelpId.map {42: /topics/start.htm, 7: topics/start.htm}"

registered=$("$wine_run" reg query "$key" /ve 2>/dev/null | tr -d '\r' | LC_ALL=C sed -n 's/.*REG_SZ[[:space:]]*//p' | head -1)
echo "The help control is registered as: ${registered:-nothing}"
record="$demo_unix/calls.txt"
export CHMTOPIC_HH_RECORD="$demo_win\\calls.txt"
"$wine_run" reg add "$key" /ve /d "Z:$(echo "$build/bin/hhrecord.dll" | tr / '\\')" /f >/dev/null
restore() {
  if [ -n "$registered" ]; then "$wine_run" reg add "$key" /ve /d "$registered" /f >/dev/null; else "$wine_run" reg delete "$key" /ve /f >/dev/null; fi
}
trap restore EXIT

echo
echo "With the recording stand-in registered in its place:"
for id in 42 7 12345 4294967295; do
  "$wine_run" "$build/bin/helpcall.exe" "$demo_win" "$id" | head -1
  printf '  HTML Help asked for: %s\n' "$(cut -f2 "$record" | tr -d '\n')"
  rm -f "$record"
done
restore
trap - EXIT
unset CHMTOPIC_HH_RECORD

echo
echo "With the real help control (no browser engine in this prefix, so the page stays blank):"
"$wine_run" "$build/bin/helpcall.exe" "$demo_win" 42
rm -rf "$demo_unix"
