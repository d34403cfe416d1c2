#!/usr/bin/env bash
# Makes the updater fixtures of the update client's tests and demo from the stand-in updater:
# a test CA with a publisher under it, the publisher's signed updater, every way a download
# can go wrong, and pin files.
#   make-signed-updaters.sh OUTPUT_FOLDER STANDIN_EXE
set -euo pipefail
out=$1 standin=$2
rm -rf "$out"
mkdir -p "$out"
cd "$out"
export OPENSSL_CONF=/dev/null

cat >leaf.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
EXT

quiet() { "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; "$@"; exit 1; }; }

quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 3650 \
  -subj "/CN=Suite Test CA" -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

# Two publishers under the same CA with the same name: only the key tells them apart.
for name in publisher other; do
  quiet openssl req -newkey rsa:2048 -nodes -keyout $name.key -out $name.csr -subj "/CN=Suite Test Publisher"
  quiet openssl x509 -req -in $name.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out $name.crt -days 3650 -extfile leaf.ext
  cat $name.crt ca.crt >$name-chain.pem
done
quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout self.key -out self.crt -days 3650 \
  -subj "/CN=Suite Test Publisher" -addext "extendedKeyUsage=codeSigning"

sign() { quiet osslsigncode sign -certs "$1" -key "$2" -n "Stepvane" -h sha256 -in "$standin" -out "$3"; }
sign publisher-chain.pem publisher.key signed.exe
sign other-chain.pem other.key otherkey.exe
sign self.crt self.key selfsigned.exe
cp "$standin" unsigned.exe

size=$(stat -c %s signed.exe)
cp signed.exe changed.exe
# One byte of the program's code, well inside what the signature covers.
printf '\x90' | dd of=changed.exe bs=1 seek=$((0x600)) conv=notrunc status=none
head -c $((size - 100)) signed.exe >truncated.exe
{ cat signed.exe; printf 'appended after the signature'; } >appended.exe

spki_sha256() { openssl x509 -in "$1" -pubkey -noout | openssl pkey -pubin -outform DER | sha256sum | cut -d' ' -f1; }
{ echo "# Suite Test Publisher"; spki_sha256 publisher.crt; } >publisher.pin
spki_sha256 ca.crt >ca.pin
: >empty.pin
rm -f ./*.csr ./*.srl leaf.ext
