#!/usr/bin/env bash
# The office launcher over the null office, from a staged installation: the usage text, a
# headless start that ends after its initialisation, a whole start and end with the user
# installation's lock file made and removed, second starts that hand their documents to
# the office already running, and a crash whose changed document the next start offers back.
set -euo pipefail
bin="$SUITE_BUILD_LINUX/bin"
stage="$SUITE_BUILD_LINUX/demo-suitehost"
rm -rf "$stage"
mkdir -p "$stage/program/resource" "$stage/user" "$stage/share/registry"
cp "$bin/suitehost" "$stage/program/"
cp "$bin"/resource/dkt645*.res "$bin"/resource/iso645*.res "$stage/program/resource/"
cat >"$stage/program/suitehostrc" <<INI
[Bootstrap]
ProductKey=Suite 1.1
UserInstallation=\$ORIGIN/../user
UNO_COMPONENTS=file://$bin/nulloffice.uno.so
NULLOFFICE_LOG=file://$stage/office.log
INI
printf '[Versions]\nSuite 1.1=file://%s/user\n' "$stage" >"$stage/program/versionsrc"
printf '[org.zudidedire.Setup/Product]\nName=Suite\nVersion=1.1\n[org.zudidedire.Setup/Office/Modules]\nWriter=true\n' \
  >"$stage/share/registry/office.ini"
cd "$stage"
export LC_ALL=C

echo "$ suitehost -help"
program/suitehost -help </dev/null 2>&1 | sed -n '1,12p'
echo "  ..."

echo
echo "$ suitehost -headless -terminate_after_init"
program/suitehost -headless -terminate_after_init </dev/null
echo "  exit code $?; the office was asked for nothing: $( [ -s office.log ] && echo no || echo yes )"

echo
echo "$ suitehost -nologo letter.sxw &   (an office that keeps running)"
program/suitehost -nologo letter.sxw </dev/null &
pid=$!
for _ in $(seq 100); do grep -q 'EmbedServer' office.log 2>/dev/null && break; sleep 0.05; done
echo "  while it runs, user/.lock holds:"
sed 's/^/    /' user/.lock

echo
echo "  while it runs, second starts hand their command lines over and end at once:"
for args in "-view b.sxw" "-p c.sxw"; do
  start=$(date +%s%N)
  code=0
  # shellcheck disable=SC2086
  program/suitehost $args </dev/null || code=$?
  echo "  $ suitehost $args   -> exit code $code after $(( ($(date +%s%N) - start) / 1000000 )) ms"
done
for _ in $(seq 100); do grep -q 'Document 3 close' office.log 2>/dev/null && break; sleep 0.05; done
echo "  the running office's log for them:"
grep -E 'b\.sxw|c\.sxw|Document [23] ' office.log | sed 's/^/    /'
kill -TERM "$pid"; wait "$pid" || true
echo "  killed with SIGTERM: user/.lock is $( [ -e user/.lock ] && echo 'left behind' || echo 'gone' )"

echo
echo "$ suitehost -nologo letter.sxw   (every load refused: the launcher ends the office)"
rm -f office.log
NULLOFFICE_REFUSE_LOAD='*' program/suitehost -nologo letter.sxw </dev/null
echo "  exit code $?; the lock left behind was ours, so it was taken over without a question,"
echo "  and at the end removed: user/.lock is $( [ -e user/.lock ] && echo 'still there' || echo 'removed' )"
echo "  what the office was asked to do:"
sed 's/^/    /' office.log

echo
echo "$ suitehost -nologo -accept='pipe,name=demo' letter.sxw   (its document changed, the office crashes)"
rm -f office.log
code=0
# The shell's own report of the abort goes nowhere: the crash box says it all.
{ NULLOFFICE_MODIFIED=true NULLOFFICE_CRASH_AT='Acceptor initialize [true]' \
    program/suitehost -nologo -accept='pipe,name=demo' letter.sxw </dev/null 2>crash.err; } 2>/dev/null || code=$?
echo "  exit code $code, after the crash box:"
sed -n '1,2p' crash.err | sed 's/^/    /'
echo "  the office's log up to the crash and the emergency save:"
grep -E 'Acceptor|letter\.sxw|storeToURL' office.log | sed 's/^/    /'

echo
echo "$ suitehost -nologo   (the next start offers the saved copy back: nobody at the terminal, so Yes)"
rm -f office.log
program/suitehost -nologo </dev/null 2>restore.err &
pid=$!
for _ in $(seq 100); do grep -q 'EmbedServer' office.log 2>/dev/null && break; sleep 0.05; done
kill -TERM "$pid"; wait "$pid" || true
echo "  the question:"
grep -A1 'Query' restore.err | sed 's/^/    /'
echo "  what the office was asked to do with it:"
grep -E 'backup|letter\.sxw' office.log | sed 's/^/    /'
