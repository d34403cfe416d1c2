#!/usr/bin/env bash
# The Linux installer: we build a setup medium, show setup's usage text, install the suite
# from the medium without a window from a response file, show what landed and the
# installation database, change and remove the installation with the setup program that
# was installed with it; then we install a larger medium unattended with its window on the
# virtual display and take a screenshot of the window while the files are copied, with the
# medium's first slide faded into the column on the left.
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
echo

# A medium of about 100 MB, so that its installation lasts long enough to be seen.
"$bin/mksetupmedium" "$work/bulk" --bulk 100 >/dev/null
cat >"$work/window.ini" <<EOF
[Installation]
Destination=$work/tollaby-window
[Modules]
mod_bulk=1
EOF
shot="$SUITE_BUILD_LINUX/demo-linuxsetup.png"
title="Tollaby Office 1.1 Setup"
rm -f "$shot"
echo "\$ setup -r:window.ini   (unattended, with its window on the virtual display)"
"$work/bulk/setup" -r:"$work/window.ini" &
pid=$!
# Once the display shows the window for the run (it comes up once briefly before) and the
# first slide has faded in (a fast fade, half a second), the program is held for the
# screenshot, then goes on.
viewable() { xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; }
for _ in $(seq 1000); do viewable && break; sleep 0.01; done
sleep 0.6
for _ in $(seq 500); do
  if viewable; then
    kill -STOP "$pid"
    id=$(xwininfo -name "$title" 2>/dev/null | awk '/Window id:/ { print $4 }')
    if [ -n "$id" ] && import -window "$id" "$shot" 2>/dev/null; then
      echo "The window \"$title\" while it copies, a slide in its column: the screenshot is $shot"
    fi
    kill -CONT "$pid"
    break
  fi
  sleep 0.01
done
status=0
wait "$pid" || status=$?
echo "exit code $status; $(find "$work/tollaby-window" -type f | wc -l) files in $work/tollaby-window"
