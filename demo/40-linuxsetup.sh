#!/usr/bin/env bash
# The Linux installer: we build a setup medium, show setup's usage text, install the suite
# from the medium without a window from a response file, show what landed and the
# installation database, change and remove the installation with the setup program that
# was installed with it.
set -euo pipefail
bin="$SUITE_BUILD_LINUX/bin"
work=$(mktemp -d /tmp/setup-demo-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
export HOME="$work/home"
mkdir -p "$HOME"

echo "Building a setup medium in $work/medium (setup and its texts come with it) ..."
"$bin/mksetupmedium" "$work/medium" >/dev/null
(cd "$work/medium" && ls | sed 's/^/  /')
echo

echo "\$ setup -h"
"$work/medium/setup" -h
echo "\$ setup -l:86 -h   (Chinese texts)"
"$work/medium/setup" -l:86 -h | head -3
echo

cat >"$work/install.ini" <<EOF
[Installation]
Destination=$work/tollaby
EOF
echo "\$ setup -v -rsp2:install.ini   (unattended, no window; -v echoes each step)"
cat "$work/install.ini" | sed 's/^/  /'
status=0
"$work/medium/setup" -v -rsp2:"$work/install.ini" 2>"$work/steps.txt" || status=$?
awk 'NF { print "  " $0 }' "$work/steps.txt"
echo "exit code $status"
echo
echo "What landed in $work/tollaby:"
(cd "$work/tollaby" && find . -mindepth 1 | sort | sed 's/^\.\//  /')
echo
echo "The installation database program/instdb.ins (its head and the modules):"
sed -n '1,/^end$/p' "$work/tollaby/program/instdb.ins" | sed 's/^/  /'
grep -A4 '^Module "' "$work/tollaby/program/instdb.ins" | sed 's/^/  /'
echo
echo "The installed-versions registry:"
sed 's/^/  /' "$HOME/.tollaby/versions.ini"
echo

cat >"$work/modify.ini" <<EOF
[Installation]
Action=modify
[Modules]
mod_writer=0
EOF
echo "\$ $work/tollaby/program/setup -rsp2:modify.ini   (the installed setup leaves the Writer module out)"
"$work/tollaby/program/setup" -rsp2:"$work/modify.ini"
echo "exit code $?; words.dat is $( [ -e "$work/tollaby/program/words.dat" ] && echo still there || echo gone ), the database says:"
grep -A4 'Module "mod_writer"' "$work/tollaby/program/instdb.ins" | sed 's/^/  /'
echo

printf '[Installation]\nAction=uninstall\n' >"$work/remove.ini"
echo "\$ $work/tollaby/program/setup -rsp2:remove.ini   (the installed setup removes its installation)"
"$work/tollaby/program/setup" -rsp2:"$work/remove.ini"
echo "exit code $?; $work/tollaby $( [ -e "$work/tollaby" ] && echo still exists || echo is gone )"
echo "The registry:"
sed 's/^/  /' "$HOME/.tollaby/versions.ini"
