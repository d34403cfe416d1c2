#!/usr/bin/python3
"""An FTP server (pyftpdlib) for the embedding control's transfer tests and demo.

    ftp_peer.py CONTROL_PORT USER PASSWORD [ADDRESS]
    ftp_peer.py --serve USER PASSWORD [ADDRESS]

It listens on ADDRESS (default 127.0.0.21) at port 21, FTP's own port, which the control
always uses; a loopback address of its own keeps it apart from anything else on the machine.
ADDRESS "free" is one of the form 127.0.N.21 where nothing serves port 21 yet, so that test
runs at the same time (of other checkouts too) keep apart. USER logs in with PASSWORD (the
plain password, as the control sends it after unscrambling) and sees a fresh temporary
folder as its root.

The first form connects back to 127.0.0.1:CONTROL_PORT and sends "ports 21 HOME ADDRESS\\n"
(HOME: the root folder's path; ADDRESS: the one it serves on), or "unavailable WHY\\n" when
port 21 cannot be bound here. Then one JSON object per line gets one JSON line back:

    {"op": "case"}   the command log starts afresh -> {"ok": true}
    {"op": "log"}    the commands received so far -> {"commands": ["USER docs", "PASS ***", ...]}

The second form is for the demo: it prints the same first line and runs until its standard
input closes, printing each command it receives. Either ends when its control connection or
standard input closes.
"""
import errno
import logging
import os
import random
import shutil
import socket
import sys
import tempfile
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer

sys.dont_write_bytecode = True  # nothing of the peers lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from peer_control import serve_control  # noqa: E402

commands = []
lock = threading.Lock()
echo = False


class RecordingHandler(FTPHandler):
    auth_failed_timeout = 0.01  # a refused login is answered at once, not after 3 s

    def pre_process_command(self, line, cmd, arg):
        shown = "PASS ***" if cmd == "PASS" else line
        with lock:
            commands.append(shown)
        if echo:
            print("  the FTP server got", shown, file=sys.stderr, flush=True)
        return super().pre_process_command(line, cmd, arg)


def bind(address):
    """The server on port 21 of `address`, or None and why not."""
    try:
        return FTPServer((address, 21), RecordingHandler), None
    except OSError as e:
        # pyftpdlib wraps the error of the bind in one of its own.
        return None, e.args[0] if e.args and isinstance(e.args[0], OSError) else e


def start(user, password, address):
    home = tempfile.mkdtemp(prefix="ftppeer-")
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmw")
    RecordingHandler.authorizer = authorizer
    config_logging(level=logging.WARNING)
    if address == "free":
        candidates = ["127.0.%d.21" % n for n in random.sample(range(1, 255), 32)]
    else:
        candidates = [address]
    for candidate in candidates:
        server, error = bind(candidate)
        if server or error.errno != errno.EADDRINUSE:
            break
    if not server:
        shutil.rmtree(home, ignore_errors=True)
        return None, None, "unavailable %s" % str(error.strerror or error).replace(" ", "_")
    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2, "handle_exit": False}, daemon=True).start()
    return server, home, "ports 21 %s %s" % (home, candidate)


def control(ctl):
    def case(_):
        with lock:
            commands.clear()
        return {"ok": True}

    def log(_):
        with lock:
            return {"commands": list(commands)}

    serve_control(ctl, {"case": case, "log": log})


def main():
    global echo
    standalone = sys.argv[1] == "--serve"
    user, password = sys.argv[2], sys.argv[3]
    address = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.21"
    server, home, greeting = start(user, password, address)
    try:
        if standalone:
            echo = True
            print(greeting, flush=True)
            sys.stdin.read()
        else:
            ctl = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
            ctl.sendall((greeting + "\n").encode())
            control(ctl)
    finally:
        if server:
            server.close_all()
        if home:
            shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
