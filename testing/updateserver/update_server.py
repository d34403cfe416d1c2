#!/usr/bin/python3
"""A local update server for the update client's tests and demo.

    update_server.py CONTROL_PORT
    update_server.py --serve VERSION UPDATER_FILE

The second form is for the demo: it answers every "check" with VERSION and every "get" with
UPDATER_FILE, prints "port N" once it listens and each request as it comes, and runs until
its standard input closes.

Listens on 127.0.0.1 on ephemeral ports, connects back to 127.0.0.1:CONTROL_PORT (the test
fixture) and sends "ports UPDATE STALL\\n": UPDATE speaks the update protocol, STALL is a
listener whose backlog is full, so a connect to it neither completes nor fails. The fixture
then scripts the server with one JSON object per line on that connection and gets one JSON
line back:

    {"op": "case", ...fields below...}   the behaviour of the next connections -> {"ok": true}
    {"op": "log"}                        the requests seen so far -> {"requests": [...]}
    {"op": "release"}                    lets a held reply go -> {"ok": true}

Case fields (all optional):
    reply      text sent on a "check" connection after its line; null closes without a line
    hold       true: the reply waits for "release"
    trickle    true: the reply and the words go one byte at a time, 20 ms apart
    words      the bytes after a "get" line, as latin-1 text (default 8 bytes)
    body       file whose bytes follow the words
    body_mode  "whole" (default), "slow" (8 pieces, 0.3 s apart), "idle" (a few bytes, then
               nothing while the connection stays open), "huge" (body_size bytes of zeros, fast),
               "reset" (half the body, then the connection is reset)
    body_size  bytes for "huge"

The server ends when the control connection closes, so a test process that dies takes it along.
"""
import os
import socket
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True  # nothing of the peers lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from peer_control import serve_control, stalled_listener  # noqa: E402


class Server:
    def __init__(self):
        self.lock = threading.Lock()
        self.case = {"reply": "0\n"}
        self.requests = []
        self.bodies = {}
        self.released = threading.Event()
        self.stop = threading.Event()
        self.on_request = None

    def handle(self, conn):
        with conn:
            data = b""
            while b"\n" not in data and len(data) < 65536:
                try:
                    chunk = conn.recv(4096)
                except OSError:
                    return
                if not chunk:
                    break
                data += chunk
            line = data.split(b"\n", 1)[0] + (b"\n" if b"\n" in data else b"")
            with self.lock:
                self.requests.append(line.decode("latin-1"))
                case = dict(self.case)
            if self.on_request:
                self.on_request(line.decode("latin-1"))
            try:
                if line.startswith(b"check "):
                    self.answer_check(conn, case)
                elif line.startswith(b"get "):
                    self.answer_get(conn, case)
            except OSError:
                pass

    def answer_check(self, conn, case):
        if case.get("hold"):
            self.released.wait()
        reply = case.get("reply", "0\n")
        if reply is not None:
            self.send(conn, reply.encode("latin-1"), case)

    @staticmethod
    def send(conn, data, case):
        if not case.get("trickle"):
            conn.sendall(data)
            return
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        for i in range(len(data)):
            conn.sendall(data[i:i + 1])
            time.sleep(0.02)

    def answer_get(self, conn, case):
        self.send(conn, case.get("words", "\x01\x00\x00\x00\x02\x00\x00\x00").encode("latin-1"), case)
        mode = case.get("body_mode", "whole")
        if mode == "huge":
            left = int(case.get("body_size", 0))
            block = bytes(1 << 20)
            while left > 0 and not self.stop.is_set():
                n = min(left, len(block))
                conn.sendall(block[:n])
                left -= n
            return
        body = self.body_of(case["body"]) if case.get("body") else b""
        if mode == "whole":
            conn.sendall(body)
        elif mode == "slow":
            piece = len(body) // 8 + 1
            for at in range(0, len(body), piece):
                if self.stop.is_set():
                    return
                conn.sendall(body[at:at + piece])
                time.sleep(0.3)
        elif mode == "reset":
            conn.sendall(body[:len(body) // 2])
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        elif mode == "idle":
            conn.sendall(body[:16])
            # Keep the connection open and silent until the client gives up.
            conn.settimeout(1.0)
            while not self.stop.is_set():
                try:
                    if not conn.recv(1):
                        return
                except socket.timeout:
                    continue

    def body_of(self, path):
        """The bytes of a body file, read once: a large one would otherwise make every request
        wait for its reading."""
        with self.lock:
            if path not in self.bodies:
                with open(path, "rb") as f:
                    self.bodies[path] = f.read()
            return self.bodies[path]

    def serve(self, listener):
        while not self.stop.is_set():
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()

    def control(self, ctl):
        def case(message):
            with self.lock:
                self.case = message
                self.requests = []
            self.released.clear()
            return {"ok": True}

        def log(_):
            with self.lock:
                return {"requests": list(self.requests)}

        def release(_):
            self.released.set()
            return {"ok": True}

        serve_control(ctl, {"case": case, "log": log, "release": release})


def serve_standalone(version, updater):
    server = Server()
    server.case = {"reply": f"{version}\n", "body": updater}
    server.on_request = lambda line: print("  server got:", repr(line), file=sys.stderr, flush=True)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    threading.Thread(target=server.serve, args=(listener,), daemon=True).start()
    print("port", listener.getsockname()[1], flush=True)
    sys.stdin.read()
    server.stop.set()
    listener.close()


def main():
    if sys.argv[1:2] == ["--serve"]:
        serve_standalone(sys.argv[2], sys.argv[3])
        return
    control_port = int(sys.argv[1])
    server = Server()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    stall, fillers = stalled_listener()
    threading.Thread(target=server.serve, args=(listener,), daemon=True).start()

    ctl = socket.create_connection(("127.0.0.1", control_port))
    ctl.sendall(f"ports {listener.getsockname()[1]} {stall.getsockname()[1]}\n".encode())
    try:
        server.control(ctl)
    finally:
        server.stop.set()
        server.released.set()
        listener.close()
        stall.close()
        for s in fillers:
            s.close()


if __name__ == "__main__":
    main()
