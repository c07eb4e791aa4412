#!/usr/bin/env python3
"""Serves the built page (build-web/site) to this machine and the local network.

A phone on the same network can open the http address, but browsers give plain http pages on
another machine no service worker (offline start), no install and, on Apple's phones, no motion
sensor; --https serves with a self-signed certificate (made once under build-web/) for those.
"""
import argparse
import functools
import http.server
import os
import socket
import ssl
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}

    def end_headers(self):
        # Always revalidate: a rebuilt game must not mix with cached pieces of the last one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("SCRAPRUN_SERVE_LOG"):
            super().log_message(fmt, *args)


def network_addresses():
    addrs = set()
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, check=False).stdout
        addrs.update(a for a in out.split() if ":" not in a)
    except OSError:
        pass
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))   # no packet is sent; this picks the outgoing address
            addrs.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in addrs if not a.startswith("127."))


def certificate(folder):
    cert, key = os.path.join(folder, "serve-cert.pem"), os.path.join(folder, "serve-key.pem")
    if not os.path.exists(cert):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "825",
                        "-subj", "/CN=scraprun-local", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
    return cert, key


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--dir", default="build-web/site")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--host", default="0.0.0.0")
    p.add_argument("--https", action="store_true")
    a = p.parse_args()
    if not os.path.exists(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve: no page in {a.dir}; build it with tools/web/build.sh")
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.dir))
    scheme = "http"
    if a.https:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(*certificate(os.path.dirname(os.path.abspath(a.dir))))
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    print(f"Scrap Run is served at {scheme}://localhost:{port}/", flush=True)
    for addr in network_addresses():
        print(f"  on a phone on the same network: {scheme}://{addr}:{port}/", flush=True)
    if a.https:
        print("  (the certificate is self-signed: accept the browser's warning once)", flush=True)
    print("Ctrl+C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
