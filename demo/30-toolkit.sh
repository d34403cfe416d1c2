#!/usr/bin/env bash
# The windowing toolkit on the virtual display: a window the size of the installer's with a
# label, a picture, a progress bar and a running animation, and over it a modal login dialog.
# We take a screenshot of the display while the dialog waits.
set -euo pipefail
bin="$SUITE_BUILD_LINUX/bin"
shot="$SUITE_BUILD_LINUX/demo-toolkit.png"
rm -f "$shot"
coproc demo { "$bin/toolkit_demo"; }
read -r line <&"${demo[0]}"
if [ "$line" = ready ]; then
  import -window root -crop 567x347+0+0 +repage "$shot"
  echo "The window and its dialog are on the display; the screenshot is $shot"
fi
wait "$demo_PID"
echo "The dialog ended after four seconds by its timer, and the program with it (exit code $?)."
