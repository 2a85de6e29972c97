#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 with Python's http.server.

Usage: serve.py FOLDER [PORT]   (PORT 0 picks a free one)

Only the loopback address is bound: the server is for playing and testing on
this machine. WebAssembly goes out with its own type so that browsers compile
it while it downloads.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def log_message(self, format, *args):  # one line a request is noise here
        pass


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    port = int(argv[2]) if len(argv) == 3 else 8000
    handler = functools.partial(Handler, directory=argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Plumvault is served at http://127.0.0.1:{server.server_port}/ "
              "(Ctrl+C stops the server)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
