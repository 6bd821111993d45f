#!/usr/bin/python3
"""Serves the built page on 127.0.0.1 as a web host should: each file in the
form compressed at build time that the browser accepts (brotli, then gzip),
with its Content-Encoding, and a Cache-Control that lets the browser keep the
core and the scripts (revalidated after a day) while index.html is asked for
again every time, so that a new build is seen at once.

    scripts/web_server.py [--port N] DIR      (port 0: any free one)

Also a module: the page's tests and its benchmark serve through Handler.
"""
import email.utils
import functools
import http.server
import os
import sys

ENCODINGS = [('br', '.br'), ('gzip', '.gz')]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        encoding, served = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        stat = os.stat(served)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        f = open(served, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', self.date_time_string(int(stat.st_mtime)))
        page = os.path.basename(path) == 'index.html'
        self.send_header('Cache-Control', 'no-cache' if page else 'public, max-age=86400')
        self.end_headers()
        return f


def server(directory, port=0):
    return http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=directory))


if __name__ == '__main__':
    args = sys.argv[1:]
    port = 8000
    if args[:1] == ['--port']:
        port = int(args[1])
        args = args[2:]
    s = server(args[0], port)
    print(f'Serving http://127.0.0.1:{s.server_address[1]}/ (Ctrl+C stops)', flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
