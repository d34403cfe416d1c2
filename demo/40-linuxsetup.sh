#!/usr/bin/env bash
# The Linux installer: we build a small setup medium, put "setup" on it as a medium carries
# it, show its usage text and let it find its script, first on the fresh medium, then as a
# maintenance run under an installed product's folder.
set -euo pipefail
bin="$SUITE_BUILD_LINUX/bin"
work=$(mktemp -d /tmp/setup-demo-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
export HOME="$work/home"
mkdir -p "$HOME"

echo "Building a setup medium in $work/medium ..."
"$bin/mksetupmedium" "$work/medium" >/dev/null
mkdir -p "$work/medium/resource"
cp "$bin/setup" "$work/medium/"
cp "$bin"/resource/set*.res "$work/medium/resource/"
(cd "$work/medium" && ls | sed 's/^/  /')
echo

echo "\$ setup -h"
"$work/medium/setup" -h
echo "\$ setup -l:86 -h   (Chinese texts)"
"$work/medium/setup" -l:86 -h | head -3
echo

echo "\$ setup -d:/opt/tollaby   (script discovery on the medium)"
"$work/medium/setup" -d:/opt/tollaby
echo "exit code $?"
echo

echo "An installed product keeps its database above its program folder; setup started"
echo "from there finds it and works on that installation:"
mkdir -p "$work/installed/program"
cat >"$work/installed/instdb.ins" <<DB
Installation
  ProductName = "Tollaby Office";
  ProductVersion = "1.1";
  Mode = LOCAL;
  DestPath = "$work/installed";
end
InstallInfo
end
Module "mod_root"
end
DB
cp "$bin/setup" "$work/installed/program/"
cp -r "$work/medium/resource" "$work/installed/program/"
echo "\$ $work/installed/program/setup"
"$work/installed/program/setup"
echo
echo "A database that others can write is not trusted: setup says so and looks for a medium's script instead:"
chmod 666 "$work/installed/instdb.ins"
"$work/installed/program/setup" 2>&1 | sed 's/^/  /' || true
