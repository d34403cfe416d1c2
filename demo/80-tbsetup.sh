#!/usr/bin/env bash
# The setup launcher: a folder whose name has a space and hanzi holds TBSetup.exe, its start
# picture "tollintro.bmp" and, standing in for the suite's setup program, a stub as
# "Tollaby\setup.exe" that writes down how it was started. We take the launcher's screenshot,
# press Enter through the system's input queue, and print what the stub wrote down.
set -euo pipefail
build="$SUITE_BUILD_WINDOWS"
wine_run="$WINE_RUN"
out="$SUITE_BUILD_LINUX/demo-tbsetup"
folder_unix="$build/wineprefix/drive_c/suite-demo/安装 光盘"
folder_win='C:\suite-demo\安装 光盘'
rm -rf "$out" "$folder_unix"
mkdir -p "$out" "$folder_unix/Tollaby"
cp "$build/bin/TBSetup.exe" "$folder_unix/"
cp "$build/setuplauncher/pictures/tollintro.bmp" "$folder_unix/"
cp "$build/bin/setupstub.exe" "$folder_unix/Tollaby/setup.exe"
echo "The launcher's folder, $folder_win:"
(cd "$folder_unix" && find . -type f | sort | sed 's|^\./|  |')

# Started from the demonstration's output folder, which the setup program then has as its own.
cd "$out"
echo "Starting $folder_win\\TBSetup.exe ..."
"$wine_run" "$folder_win\\TBSetup.exe" &
launcher=$!
# Once its window is up, the screen shows it alone on the virtual display's black.
"$wine_run" "$build/bin/presskey.exe" "安装(&S)" >/dev/null 2>&1 || true
sleep 2
import -window root "$out/screen.png"
convert "$out/screen.png" -trim +repage "$out/tbsetup.png"
echo "Its window: $out/tbsetup.png ($(identify -format '%wx%h' "$out/tbsetup.png") pixels)"

echo "Pressing Enter: the install button has the focus."
"$wine_run" "$build/bin/presskey.exe" "安装(&S)" RETURN
wait "$launcher" && echo "The launcher has ended; the setup program runs on:" || echo "The launcher ended with $?."
for _ in $(seq 50); do
  [ -f "$folder_unix/Tollaby/started.txt" ] && break
  sleep 0.2
done
{
  read -r pid
  read -r command_line
  read -r current
} <"$folder_unix/Tollaby/started.txt"
echo "  process $pid"
echo "  its command line: [${command_line%$'\r'}] (the launcher passes none; Wine writes the program's own path)"
echo "  its current folder: ${current%$'\r'} (the launcher's)"
touch "$folder_unix/Tollaby/finish"
