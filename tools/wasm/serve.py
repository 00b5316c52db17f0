#!/usr/bin/env python3
"""Serves the web build's site on 127.0.0.1 the way a static host should: the right
content types (application/wasm for the game), the precompressed .br or .gz copy when
the browser accepts it, and no caching of the service worker itself.

    serve.py SITE_DIR [PORT]
"""
import http.server
import sys
from functools import partial
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".ogg": "audio/ogg",
    ".wav": "audio/wav",
    ".otf": "font/otf",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if not path.is_file():
            self.send_error(404, "not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        body, encoding = path, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            candidate = Path(str(path) + suffix)
            if enc in accepted and candidate.is_file():
                body, encoding = candidate, enc
                break
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(body.stat().st_size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if path.name in ("sw.js", "index.html", "config.json"):
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, format, *args):
        if "--quiet" not in sys.argv:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "--quiet"]
    if not args:
        sys.exit("usage: serve.py SITE_DIR [PORT] [--quiet]")
    site = Path(args[0])
    port = int(args[1]) if len(args) > 1 else 8080
    if not (site / "index.html").is_file():
        sys.exit(f"serve.py: no site in {site} (run ./tools/web first)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             partial(SiteHandler, directory=str(site)))
    print(f"Lumora on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
