"""What the local test servers share: the JSON control connection their fixture scripts them
over, and the listeners that stand for servers that refuse or never answer a connect."""
import json
import socket
import time


def serve_control(ctl, ops):
    """Answers each JSON line of `ctl` with one: ops[message["op"]](message without "op")."""
    for line in ctl.makefile("rb"):
        try:
            message = json.loads(line)
        except ValueError:
            ctl.sendall(b'{"error": "not JSON"}\n')
            continue
        op = ops.get(message.pop("op", None))
        answer = op(message) if op else {"error": "unknown op"}
        ctl.sendall((json.dumps(answer) + "\n").encode())


def listener(backlog=16, address="127.0.0.1"):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, 0))
    s.listen(backlog)
    return s


def stalled_listener():
    """A listener with a full backlog, and the connections that fill it: further connects
    are never answered."""
    s = listener(0)
    fillers = []
    for _ in range(4):
        f = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        f.setblocking(False)
        try:
            f.connect(s.getsockname())
        except BlockingIOError:
            pass
        fillers.append(f)
    time.sleep(0.2)
    return s, fillers


def refused_port():
    """A port nobody listens on."""
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port
