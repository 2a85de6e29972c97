"""A headless Chromium and the DevTools protocol over a WebSocket, with the
standard library only: the web test runs on a bare CI machine where pip is not
an option, and the protocol needs no more than text frames one at a time."""

import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request

# How long Chromium may take to start and open its debugging port.
START_TIMEOUT = 30.0
# How long one protocol command may take to answer.
COMMAND_TIMEOUT = 60.0

WS_TEXT = 0x1
WS_CLOSE = 0x8
WS_PING = 0x9
WS_PONG = 0xA
WS_FIN = 0x80
WS_MASKED = 0x80


class CdpError(Exception):
    pass


class WebSocket:
    """A client WebSocket: masked frames out, unmasked frames in."""

    def __init__(self, url, timeout):
        if not url.startswith("ws://"):
            raise CdpError("not a ws:// address: " + url)
        hostport, _, path = url[len("ws://"):].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port or 80)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise CdpError("connection closed during the WebSocket handshake")
            head += chunk
        head, _, self.buffer = head.partition(b"\r\n\r\n")
        status = head.split(b"\r\n", 1)[0]
        if b" 101 " not in status + b" ":
            raise CdpError("WebSocket handshake refused: " + status.decode(errors="replace"))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(max(65536, n - len(self.buffer)))
            if not chunk:
                raise CdpError("DevTools connection closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _send_frame(self, opcode, payload):
        header = bytes([WS_FIN | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([WS_MASKED | n])
        elif n < 65536:
            header += bytes([WS_MASKED | 126]) + struct.pack(">H", n)
        else:
            header += bytes([WS_MASKED | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send_text(self, text):
        self._send_frame(WS_TEXT, text.encode())

    def receive_text(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & WS_MASKED else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == WS_PING:
                self._send_frame(WS_PONG, payload)
                continue
            if opcode == WS_CLOSE:
                raise CdpError("DevTools closed the connection")
            message += payload
            if b0 & WS_FIN:
                return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    """One page target: commands answered in order, events skipped."""

    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url, COMMAND_TIMEOUT)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send_text(json.dumps({"id": self.next_id, "method": method, "params": params}))
        deadline = time.monotonic() + COMMAND_TIMEOUT
        while time.monotonic() < deadline:
            message = json.loads(self.ws.receive_text())
            if message.get("id") != self.next_id:
                continue
            if "error" in message:
                raise CdpError(f"{method}: {message['error'].get('message')}")
            return message.get("result", {})
        raise CdpError(f"{method}: no answer in {COMMAND_TIMEOUT:.0f} s")

    def evaluate(self, expression):
        """The value of a page expression; a thrown exception is an error."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise CdpError(f"{expression}: {text}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression) is True:
                    return
            except CdpError:
                # The page is between documents during a navigation.
                pass
            time.sleep(0.05)
        raise CdpError(f"timed out after {timeout:.0f} s waiting for {what}")

    def close(self):
        self.ws.close()


def chromium_flags(user_data_dir, width, height):
    flags = [
        "--headless=new",
        f"--user-data-dir={user_data_dir}",
        "--remote-debugging-port=0",
        "--remote-debugging-address=127.0.0.1",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-quic",
        "--disable-extensions",
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--autoplay-policy=no-user-gesture-required",
        # WebGL on the CPU: CI has no GPU, and SwiftShader draws the same
        # pixels on every machine.
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        f"--window-size={width},{height}",
    ]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Browser:
    """A headless Chromium with a fresh profile; close() always kills it."""

    def __init__(self, executable="chromium", width=1600, height=1000):
        self.profile = tempfile.mkdtemp(prefix="pv-chromium-")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w+b")
        self.proc = subprocess.Popen([executable] + chromium_flags(self.profile, width, height)
                                     + ["about:blank"], stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        self.port = self._wait_port()

    def _wait_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise CdpError(f"chromium exited with {self.proc.returncode}:\n" + self.log_tail())
            try:
                with open(path) as f:
                    first = f.readline().strip()
                if first.isdigit():
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise CdpError(f"chromium opened no debugging port in {START_TIMEOUT:.0f} s:\n"
                       + self.log_tail())

    def log_tail(self, lines=30):
        self.log.flush()
        self.log.seek(0)
        return "\n".join(self.log.read().decode(errors="replace").splitlines()[-lines:])

    def page(self):
        return self.target("page")

    def target(self, kind):
        """The first target of a kind ("page", "service_worker"), driven as a page is."""
        url = f"http://127.0.0.1:{self.port}/json/list"
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            with urllib.request.urlopen(url, timeout=COMMAND_TIMEOUT) as answer:
                targets = json.load(answer)
            found = [t for t in targets if t.get("type") == kind]
            if found:
                return Page(found[0]["webSocketDebuggerUrl"])
            time.sleep(0.05)
        raise CdpError(f"chromium shows no {kind} target")

    def close(self):
        if self.proc.poll() is None:
            # The whole session: Chromium's renderer and GPU processes too.
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
