#!/usr/bin/env python3
"""Serves the web build (build/web/site) the way a phone should get it.

- The build's Brotli (.br) and gzip (.gz) copies are sent with Content-Encoding when the browser takes them
  (Vary: Accept-Encoding), so the wire carries a fraction of the files' size.
- Every answer says "Cache-Control: no-cache" with an ETag: the file names stay the same from build to build,
  so a browser asks each time whether its copy is still current and gets 304 Not Modified while it is. The
  service worker keeps the offline copy; this keeps the HTTP cache from handing it an old build.
- HTTP/1.1 with keep-alive, one thread per connection; a line per answer on stderr (the request, the status,
  the coding and the body's bytes on the wire) unless --quiet.
- Only this machine can reach it unless --bind says otherwise (--bind 0.0.0.0 serves your network).

usage: serve.py [--bind ADDRESS] [--port PORT] [--quiet] SITE_DIR
With --port 0 a free port is taken; the first line printed names the address either way.
"""

import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
# The build's compressed copies, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header takes (q > 0)."""
    taken = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            taken.add(name)
    if "*" in taken:
        taken.update(e for e, _ in ENCODINGS)
    return taken


def choose_variant(path, accept_header):
    """(file to send, content coding or None) for the file at `path`: a compressed copy when the browser takes
    it and the copy is as new as the file itself."""
    taken = accepted_encodings(accept_header)
    try:
        mtime = os.stat(path).st_mtime_ns
    except OSError:
        return None, None
    for coding, suffix in ENCODINGS:
        if coding not in taken:
            continue
        try:
            if os.stat(path + suffix).st_mtime_ns >= mtime:
                return path + suffix, coding
        except OSError:
            continue
    return path, None


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "HerdHop"
    sys_version = ""
    root = "."
    quiet = False

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))

    def log_request(self, code="-", size="-"):
        pass  # each answer is logged once it is sent, with its coding and the bytes of its body

    def log_sent(self, code, coding, length):
        self.log_message('"%s" %s %s %d', self.requestline, code, coding or "identity", length)

    def resolve(self):
        """The file the request names inside the site, or None. The site folder is looked up at every
        request, so a folder (or a link to one) replaced while serving is served from then on."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, name))
        if path != root and not path.startswith(root + os.sep):
            return None
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        return path if os.path.isfile(path) else None

    def do_GET(self):
        self.answer(send_body=True)

    def do_HEAD(self):
        self.answer(send_body=False)

    def answer(self, send_body):
        path = self.resolve()
        if path is None:
            self.send_error(404, "Not Found")
            return
        variant, coding = choose_variant(path, self.headers.get("Accept-Encoding"))
        if variant is None:
            self.send_error(404, "Not Found")
            return
        try:
            f = open(variant, "rb")
        except OSError:
            self.send_error(404, "Not Found")
            return
        with f:
            st = os.fstat(f.fileno())
            etag = '"%x-%x%s"' % (st.st_size, st.st_mtime_ns, "-" + coding if coding else "")
            headers = {
                "Content-Type": TYPES.get(os.path.splitext(path)[1], "application/octet-stream"),
                "Cache-Control": "no-cache",
                "ETag": etag,
                "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
                "Vary": "Accept-Encoding",
                "X-Content-Type-Options": "nosniff",
            }
            if coding:
                headers["Content-Encoding"] = coding
            if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                for key in ("Cache-Control", "ETag", "Vary"):
                    self.send_header(key, headers[key])
                self.end_headers()
                self.log_sent(304, coding, 0)
                return
            self.send_response(200)
            headers["Content-Length"] = str(st.st_size)
            for key, value in headers.items():
                self.send_header(key, value)
            self.end_headers()
            if send_body:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
            self.log_sent(200, coding, st.st_size if send_body else 0)


def main():
    parser = argparse.ArgumentParser(description="Serves the Herd Hop web build, compressed.")
    parser.add_argument("--bind", default="127.0.0.1",
                        help="address to listen on (default 127.0.0.1: this machine only; 0.0.0.0: your network)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 takes a free one)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("site", help="the site folder (build/web/site)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit("serve.py: %s holds no index.html (build it with scripts/web/build.sh)" % args.site)
    SiteHandler.root = os.path.abspath(args.site)
    SiteHandler.quiet = args.quiet
    server = http.server.ThreadingHTTPServer((args.bind, args.port), SiteHandler)
    server.daemon_threads = True
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host in ("0.0.0.0", "") else host
    print("Herd Hop is served on http://%s:%d/ (Ctrl+C stops it)" % (shown, port), flush=True)
    if host in ("0.0.0.0", "::"):
        print("  listening on every network address: open http://<this machine's address>:%d/ on the phone" % port,
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
