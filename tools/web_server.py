#!/usr/bin/env python3
"""Serves a folder (the browser build, build/web/) on 127.0.0.1 and prints its address.

Usage: web_server.py [--port N] [--log] [FOLDER]; port 0 picks a free one. A file with a
precompressed copy beside it (NAME.br, NAME.gz) is sent as that copy when the browser
accepts its encoding. Files with a content hash in their names may be kept by browsers
for a year; every other file is revalidated on each use. --log prints each request.
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys

# name.<12 hex digits>.ext, as tools/web_site.py names what does not change under its name.
HASHED = re.compile(r"\.[0-9a-f]{12}\.(js|wasm|css)$")
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


def accepted_encodings(header):
    """The encodings an Accept-Encoding header accepts (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        token, _, params = part.strip().partition(";")
        q = re.search(r"q\s*=\s*([0-9.]+)", params)
        if token and not (q and float(q.group(1)) == 0):
            accepted.add(token.strip().lower())
    return accepted


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".css": "text/css",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }
    log_requests = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
            for suffix, encoding in ENCODINGS:
                if encoding in accepted and os.path.isfile(path + suffix):
                    return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded, encoding):
        stat = os.stat(encoded)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        f = open(encoded, "rb")
        self.send_response(http.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        if HASHED.search(self.path.split("?", 1)[0]):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass

    def log_request(self, code="-", size="-"):
        if self.log_requests:
            print(f"request {self.command} {self.path}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8037)
    parser.add_argument("--log", action="store_true", help="print each request")
    parser.add_argument("folder", nargs="?", default="build/web")
    args = parser.parse_args()
    Handler.log_requests = args.log
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Kelmo is served at http://{host}:{port}/ (Ctrl+C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
