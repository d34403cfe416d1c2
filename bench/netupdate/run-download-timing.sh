#!/usr/bin/env bash
# Times the update client's download of a 64 MiB signed updater against a raw socket read of
# the same bytes from the same local update server, under Wine.
#   run-download-timing.sh WINDOWS_BUILD_FOLDER [ROUNDS]
set -euo pipefail
build=$1 rounds=${2:-11}
root=$(cd "$(dirname "$0")/../.." && pwd)
updaters="$build/bin/updaters"
large="$build/bench/netupdate/large-signed.exe"

# The stand-in updater with 64 MiB of data after its code, signed by the test publisher.
if [ ! -f "$large" ]; then
  mkdir -p "$(dirname "$large")"
  padded=$(mktemp)
  trap 'rm -f "$padded"' EXIT
  cp "$build/bin/stepvane_standin.exe" "$padded"
  head -c $((64 << 20)) /dev/urandom >>"$padded"
  OPENSSL_CONF=/dev/null osslsigncode sign -certs "$updaters/publisher-chain.pem" -key "$updaters/publisher.key" \
    -n Stepvane -h sha256 -in "$padded" -out "$large" >/dev/null
fi

folder_unix="$build/wineprefix/drive_c/netupdate-timing"
rm -rf "$folder_unix"
mkdir -p "$folder_unix"
coproc SERVER { exec /usr/bin/python3 "$root/testing/updateserver/update_server.py" --serve 313 "$large" 2>/dev/null; }
read -r line <&"${SERVER[0]}"
port=${line#port }
rc=0
"$build/wine-run" "$build/bin/netupdate_download_timing.exe" "$port" 313 "$rounds" 'C:\netupdate-timing' || rc=$?
pid=$SERVER_PID
eval "exec ${SERVER[1]}>&-"
wait "$pid" || true
rm -rf "$folder_unix"
exit $rc
