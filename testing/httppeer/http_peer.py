#!/usr/bin/python3
"""A raw-socket HTTP server for the embedding control's transfer tests, demo and benchmark.

    http_peer.py CONTROL_PORT
    http_peer.py --serve [FILE]

Raw sockets, because the control's download request is the bare line "GET " path CR LF,
for which a stock HTTP server would wait for headers that never come.

The first form is for tests: the peer listens on 127.0.0.1 on ephemeral ports, connects back
to 127.0.0.1:CONTROL_PORT and sends "ports HTTP REFUSED STALLED\\n": HTTP serves the scripted
case, REFUSED has nobody listening, STALLED is a listener whose backlog is full, so a connect
to it neither completes nor fails. Then one JSON object per line gets one JSON line back:

    {"op": "case", ...fields below...}   how the next connections go -> {"ok": true}
    {"op": "log"}                        the requests so far -> {"requests": [...]}

Case fields (all optional):
    reply      hex of the bytes sent once the request is in (default: none)
    read       "whole" (default), "slow" (64 KiB at a time, 10 ms apart, small buffer),
               "none" (accept and never read), "close" or "reset" after `after` bytes
               (a plain close, or one that resets the connection)
    send       "whole" (default: the reply, then close), "reset" (half the reply, then reset),
               "silent" (nothing; the connection stays open until the client gives up)

Each request of the log: {"size", "sha256", "hex" (up to 1 MiB, else the first 4 KiB as
"head"), "parts"}; a multipart/form-data body is split with Python's email package into
parts {"name", "filename" (hex of the raw bytes, filename null when absent), "type", "size",
"sha256", "hex" (up to 1 MiB)}. A request is in when the client closes its side, or when its
head (and Content-Length bytes of body) came and then nothing for a moment.

The second form is for the demo and the benchmark: it prints "port N", answers every upload
with "HTTP/1.0 200 OK" and prints its parts (a small text file whole) on standard error,
answers every GET with FILE's bytes behind a status line, and runs until its standard input
closes.

The peer ends when its control connection closes, so a test process that dies takes it along.
"""
import hashlib
import os
import re
import select
import socket
import struct
import sys
import threading
import time
from email import message_from_bytes

sys.dont_write_bytecode = True  # nothing of the peers lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from peer_control import listener, refused_port, serve_control, stalled_listener  # noqa: E402

QUIET = 0.2  # seconds of silence after which a request with its head complete is in
LIMIT = 1 << 20


class Request:
    """The bytes of a request as they come, and whether they make a whole one whose client may
    wait for the answer: a head (and as many bytes of body as its Content-Length says), or the
    bare request line."""

    def __init__(self):
        self.data = bytearray()
        self.head_end = -1
        self.length = 0

    def add(self, chunk):
        searched = max(0, len(self.data) - 3)
        self.data += chunk
        if self.head_end < 0:
            at = self.data.find(b"\r\n\r\n", searched)
            if at >= 0:
                self.head_end = at + 4
                found = re.search(rb"\r\nContent-Length:\s*(\d+)", bytes(self.data[:at]), re.I)
                self.length = int(found.group(1)) if found else 0

    def whole(self):
        if self.head_end < 0:
            return self.data.endswith(b"\r\n") and self.data.count(b"\r\n") == 1
        return len(self.data) - self.head_end >= self.length


def receive(conn, case, settle=True):
    """The request's bytes, read as the case says. With `settle`, a request whose client may
    wait for the answer is in only after a moment without more, so that nothing it sends
    beyond the request goes unseen."""
    mode = case.get("read", "whole")
    after = int(case.get("after", 0))
    request = Request()
    conn.settimeout(QUIET)
    while True:
        if mode in ("close", "reset") and len(request.data) >= after:
            if mode == "reset":
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return bytes(request.data), False
        want = max(1, min(65536, after - len(request.data))) if mode in ("close", "reset") else 65536
        try:
            chunk = conn.recv(want)
        except socket.timeout:
            if request.whole():
                return bytes(request.data), True
            continue
        except OSError:
            return bytes(request.data), False
        if not chunk:
            return bytes(request.data), True
        request.add(chunk)
        if not settle and request.whole():
            return bytes(request.data), True
        if mode == "slow":
            time.sleep(0.01)


def describe(data):
    out = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
    if len(data) <= LIMIT:
        out["hex"] = data.hex()
    else:
        out["head"] = data[:4096].hex()
    return out


def raw(text):
    """A header text of the email package back to its bytes."""
    return text.encode("ascii", "surrogateescape")


def parts(data):
    end = data.find(b"\r\n\r\n")
    if end < 0:
        return []
    ctype = re.search(rb"\r\nContent-Type:\s*([^\r\n]*)", data[:end], re.I)
    if not ctype or not ctype.group(1).lower().startswith(b"multipart/"):
        return []
    message = message_from_bytes(b"Content-Type: " + ctype.group(1) + b"\r\n\r\n" + data[end + 4:])
    found = []
    for part in message.walk():
        if part is message:
            continue
        # The raw header: 8-bit names come back as they were sent.
        disposition = raw(next((v for k, v in part.raw_items() if k.lower() == "content-disposition"), ""))
        name = re.search(rb'(?:^|;)\s*name="([^"]*)"', disposition)
        filename = re.search(rb'filename="([^"]*)"', disposition)
        body = part.get_payload(decode=True) or b""
        entry = describe(body)
        entry.update({
            "name": name.group(1).hex() if name else None,
            "filename": filename.group(1).hex() if filename else None,
            "type": part.get_content_type(),
        })
        found.append(entry)
    return found


def answer(conn, case):
    reply = bytes.fromhex(case.get("reply", ""))
    mode = case.get("send", "whole")
    conn.settimeout(30)  # the short wait of the reading is no limit for a client reading the answer
    if mode == "silent":
        conn.settimeout(1.0)
        while True:
            try:
                if not conn.recv(65536):
                    return
            except socket.timeout:
                continue
            except OSError:
                return
    if mode == "reset":
        conn.sendall(reply[:len(reply) // 2])
        # Time for the client to read what came: a reset throws away what it has not read yet.
        time.sleep(0.5)
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        return
    conn.sendall(reply)


class Peer:
    def __init__(self):
        self.lock = threading.Condition()
        self.case = {}
        self.requests = []
        self.reading = 0  # connections whose request is not in the log yet

    def handle(self, conn):
        with conn:
            with self.lock:
                case = dict(self.case)
            if case.get("read") in ("none", "slow"):
                # A small buffer, so that what is not read soon holds the sender up.
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
            if case.get("read") == "none":
                self.done()
                time.sleep(60)
                return
            try:
                data, keep_going = receive(conn, case)
                entry = describe(data)
                entry["parts"] = parts(data)
                with self.lock:
                    self.requests.append(entry)
            finally:
                self.done()
            try:
                if keep_going:
                    answer(conn, case)
            except OSError:
                pass

    def done(self):
        with self.lock:
            self.reading -= 1
            self.lock.notify_all()

    def serve(self, listener):
        self.listener = listener
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            with self.lock:
                self.reading += 1
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()

    def settled(self):
        """True when every connection made so far has its request in the log."""
        waiting, _, _ = select.select([self.listener], [], [], 0)
        return self.reading == 0 and not waiting

    def control(self, ctl):
        def case(message):
            with self.lock:
                self.case = message
                self.requests = []
            return {"ok": True}

        def log(_):
            # A client may be done before the peer has read all it sent.
            with self.lock:
                self.lock.wait_for(self.settled, timeout=10)
                return {"requests": list(self.requests)}

        serve_control(ctl, {"case": case, "log": log})


def serve_standalone(path):
    body = b""
    if path:
        with open(path, "rb") as f:
            body = f.read()
    head = b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: %d\r\n\r\n" % len(body)

    def handle(conn):
        with conn:
            data, _ = receive(conn, {}, settle=False)
            conn.settimeout(30)
            if data.startswith(b"GET "):
                conn.sendall(head + body)
                return
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
            end = data.find(b"\r\n\r\n")
            print("  the server got", data[:data.find(b"\r\n")].decode("latin-1"), "with", len(data) - end - 4,
                  "bytes of body:", file=sys.stderr, flush=True)
            if len(data) > LIMIT:
                return  # a benchmark's upload: its parts are not shown
            for p in parts(data):
                name = bytes.fromhex(p["name"] or "").decode("gbk", "replace")
                shown = "%d bytes" % p["size"]
                if p["filename"] is not None:
                    shown += ", file name " + bytes.fromhex(p["filename"]).decode("gbk", "replace") + ", " + p["type"]
                elif "hex" in p:
                    shown = bytes.fromhex(p["hex"]).decode("gbk", "replace")
                print("    part %s: %s" % (name, shown), file=sys.stderr, flush=True)
                if p["filename"] is not None and "hex" in p and p["size"] <= 4096:
                    try:
                        for text in bytes.fromhex(p["hex"]).decode("utf-8").splitlines():
                            print("      " + text, file=sys.stderr, flush=True)
                    except UnicodeDecodeError:
                        pass

    s = listener()

    def serve():
        while True:
            try:
                conn, _ = s.accept()
            except OSError:
                return
            threading.Thread(target=handle, args=(conn,), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    print("port", s.getsockname()[1], flush=True)
    sys.stdin.read()
    s.close()


def main():
    if sys.argv[1:2] == ["--serve"]:
        serve_standalone(sys.argv[2] if len(sys.argv) > 2 else None)
        return
    control_port = int(sys.argv[1])
    peer = Peer()
    http = listener()
    stall, fillers = stalled_listener()
    threading.Thread(target=peer.serve, args=(http,), daemon=True).start()
    ctl = socket.create_connection(("127.0.0.1", control_port))
    ports = (http.getsockname()[1], refused_port(), stall.getsockname()[1])
    ctl.sendall(("ports %d %d %d\n" % ports).encode())
    try:
        peer.control(ctl)
    finally:
        http.close()
        stall.close()
        for f in fillers:
            f.close()


if __name__ == "__main__":
    main()
