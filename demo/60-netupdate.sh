#!/usr/bin/env bash
# The online update client: a local update server offers version 313 to an installation at 312.
# First it serves the publisher's signed updater, which is checked and started; then a copy with
# one byte changed, which is refused and deleted.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
root=$(cd "$(dirname "$0")/.." && pwd)
server_py="$root/testing/updateserver/update_server.py"
updaters="$build/bin/updaters"

demo_unix="$build/wineprefix/drive_c/suite-update"
demo_win='C:\suite-update'
rm -rf "$demo_unix"
mkdir -p "$demo_unix/bin" "$demo_unix/Program Files/Suite" "$demo_unix/config"
# The DLL ships with the pin of the publisher's key beside it.
cp "$build/bin/netupdate.dll" "$demo_unix/bin/"
cp "$updaters/publisher.pin" "$demo_unix/bin/netupdate.pin"

run_once() {
  local updater=$1
  coproc SERVER { exec /usr/bin/python3 "$server_py" --serve 313 "$updater"; }
  local line port
  read -r line <&"${SERVER[0]}"
  port=${line#port }
  printf '<Servers>\r\n127.0.0.1:%s\r\n</Servers>\r\n<Version>\r\n<Code number=312 />\r\n</Version>\r\n' "$port" \
    >"$demo_unix/config/olupgrade.uxc"
  echo "update server on 127.0.0.1:$port serves $(basename "$updater") as version 313; local code 312"
  "$wine_run" "$build/bin/netupdate_caller.exe" "$demo_win\\bin\\netupdate.dll" \
    "$demo_win\\Program Files\\Suite" 'C:\Program Files\Suite\' "$demo_win\\config" | sed 's/^/  /'
  local pid=$SERVER_PID
  eval "exec ${SERVER[1]}>&-"
  wait "$pid" || true
  echo "  program folder now holds: $(cd "$demo_unix/Program Files/Suite" && ls -A | tr '\n' ' ')"
}

echo "1. The signed updater:"
run_once "$updaters/signed.exe"
[ -f "$demo_unix/Program Files/Suite/Stepvane.exe" ] || { echo "the signed updater was not kept"; exit 1; }
sleep 1
rm -f "$demo_unix/Program Files/Suite/Stepvane.exe"
echo
echo "2. The same updater with one byte changed:"
run_once "$updaters/changed.exe"
if [ -e "$demo_unix/Program Files/Suite/Stepvane.exe" ]; then echo "the tampered updater was kept"; exit 1; fi
echo "  refused: nothing was started and nothing was left behind"
