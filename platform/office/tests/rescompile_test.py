#!/usr/bin/env python3
"""rescompile refuses sources whose compiled files ResMgr would reject, naming the line,
and builds the ones it accepts."""
import os
import subprocess
import sys
import tempfile

RESCOMPILE = sys.argv[1]

# (source, the reason expected on standard error; None: it compiles)
CASES = [
    ("string 1\n  en Hi\n", None),
    ("string 70000\n  en Hi\n", ":1: id '70000'"),
    ("string 1\n  en a\nstring 1\n  en b\n", ":3: string 1 is already defined on line 1"),
    ("string 1\n  en a\nbox 1 info ok ok\n  message.en b\n", None),
    ("box 2 query yesno ok\n  message.en ?\n", ":1: default 'ok' is not one of the buttons 'yesno'"),
    ("box 2 querry yesno yes\n", ":1: box kind 'querry'"),
    ("box 2 query yesorno yes\n", ":1: box buttons 'yesorno'"),
    ("dialog 5 200 40000\n", ":1: size '40000'"),
    ("dialog 5 200 100\n  control 1 edit 10 -1 5 5\n", ":2: position or size '-1'"),
    ("dialog 5 200 100\n  control 99999 edit 1 1 5 5\n", ":2: control id '99999'"),
    ("string 1\n  fr Salut\n", ":2: unknown language"),
    # One id serves several kinds; within a kind it is given once.
    ("string 1\n  en a\ncontrol 1 fixedtext 1 1 5 5\n  en b\ncontrol 1 edit 1 1 5 5\n"
     "dialog 1 20 20\n  control 1 okbutton 1 1 5 5\n  control 1 pushbutton 1 1 5 5\n  string 1\n    en c\n", None),
    ("control 1 fixedtext 1 1 5 5\ncontrol 1 fixedtext 2 2 5 5\n", ":2: control fixedtext 1 is already defined on line 1"),
    ("dialog 1 20 20\n  control 1 okbutton 1 1 5 5\n  control 1 okbutton 9 9 5 5\n",
     ":3: the dialog's control okbutton 1 is already defined on line 2"),
    ("dialog 1 20 20\n  string 4\n  string 4\n", ":3: the dialog's string 4 is already defined"),
    ("control 1 listbox 1 1 5 5\n", ":1: control type 'listbox'"),
    ("image 1 missing.bmp\n", ":1: cannot read the picture 'missing.bmp'"),
    ("image 1 case0.src\n", ":1: 'case0.src' is no BMP, GIF or XPM picture"),
    ("image 1 dot.xpm\ncontrol 2 fixedimage 1 1 5 5\n  image dot.xpm\n  image dot.xpm\n", ":4: the control has a picture already"),
]

failures = 0
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "dot.xpm"), "w") as picture:
        picture.write('/* XPM */\n"1 1 1 1",\n"a c #000000",\n"a"\n')
    for number, (source, reason) in enumerate(CASES):
        path = os.path.join(folder, f"case{number}.src")
        with open(path, "w", encoding="utf-8") as out:
            out.write(source)
        outdir = os.path.join(folder, f"out{number}")
        run = subprocess.run([sys.executable, RESCOMPILE, path, outdir, "tst645"], capture_output=True, text=True)
        built = os.path.exists(os.path.join(outdir, "tst64501.res"))
        if reason is None:
            ok = run.returncode == 0 and built
        else:
            ok = run.returncode != 0 and not built and reason in run.stderr
        if not ok:
            failures += 1
            print(f"case {number} {source!r}: exit {run.returncode}, built {built}, stderr {run.stderr!r}, wanted {reason!r}")
sys.exit(1 if failures else 0)
