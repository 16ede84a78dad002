#!/usr/bin/env python3
"""A stand-in for the retailer's web server, for trying Quarvel offline and for its tests.

It answers the compatible-memory page (/mc/quarvel.asp) with a page listing the values it received,
and the chat page (/support/UserPreChat.aspx) with a short greeting. Every request is logged, one
line each, as its path and query exactly as received. Its pages ask Internet Explorer's engine (the
Windows program's page area) for its newest document mode, as the retailer's page must: the header
X-UA-Compatible: IE=edge, and the same as the page's first meta element.

It answers as the retailer's host itself (http://127.0.0.1:PORT/...) or as the proxy to it: a
program built for another host (the tests' retailer.test) that is told to use the stand-in as its
HTTP proxy asks it for http://HOST/... in full, and gets the same pages. So the tests run on
whatever port the system hands out, with the programs built once for a host of their own.
"""

import argparse
import html
import http.server
import os
import sys
import urllib.parse

PAGE = """<!DOCTYPE html>
<html><head><meta http-equiv="X-UA-Compatible" content="IE=edge"><meta charset="utf-8"><title>{title}</title>
<style>
body {{ font-family: sans-serif; margin: 12px; color: #222; }}
h1 {{ font-size: 16px; color: #12468f; margin: 0 0 8px; }}
table {{ border-collapse: collapse; font-size: 12px; }}
td, th {{ border: 1px solid #ccd; padding: 2px 8px; text-align: left; }}
th {{ background: #eef3fb; }}
p {{ font-size: 12px; }}
</style></head>
<body><h1>{title}</h1>{body}</body></html>
"""

# Links below the lookup's table, as the retailer's page has: a keyboard reaches them with Tab.
LINKS = ('<p><a href="/support/UserPreChat.aspx?ref=CompatibleMemory">Ask about this memory</a>'
         ' or <a href="/mc/fitting.asp">read how to fit it</a>.</p>')


class StandIn(http.server.BaseHTTPRequestHandler):
    log_file = None
    redirect_to_https = False
    blank = False
    status = None

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        # A request through a proxy names the whole address: the log keeps its path and query.
        asked = urllib.parse.urlunsplit(("", "", url.path, url.query, ""))
        if self.log_file:
            self.log_file.write(asked + "\n")
            self.log_file.flush()
        if self.redirect_to_https:
            host = url.netloc or self.headers.get("Host", "")
            self.send_response(301)
            self.send_header("Location", f"https://{host}{asked}")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.blank:
            self.answer(200, "", "")
        elif self.status:
            self.answer(self.status, "Error %d (local stand-in)" % self.status,
                        "<p>The server answered every page with this error.</p>")
        elif url.path == "/mc/quarvel.asp":
            rows = "".join(
                f"<tr><th>{html.escape(key)}</th><td>{html.escape(value)}</td></tr>"
                for key, value in urllib.parse.parse_qsl(url.query, keep_blank_values=True))
            self.answer(200, "Compatible memory upgrades (local stand-in)",
                        "<p>The retailer's page would list the memory that fits this machine. "
                        f"It received:</p><table>{rows}</table>{LINKS}")
        elif url.path == "/support/UserPreChat.aspx":
            self.answer(200, "Live chat (local stand-in)",
                        "<p>A customer representative would greet you here.</p>")
        else:
            self.answer(404, "Not found", f"<p>{html.escape(url.path)}</p>")

    def answer(self, status, title, body):
        content = PAGE.format(title=html.escape(title), body=body).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("X-UA-Compatible", "IE=edge")
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def log_message(self, format, *args):
        pass  # the request log above is the one that matters


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (0: any free one)")
    parser.add_argument("--log", help="file that receives one line per request")
    parser.add_argument("--redirect-to-https", action="store_true",
                        help="answer every page with a redirect to the same address over https")
    parser.add_argument("--blank", action="store_true",
                        help="answer every page with an empty one, with nothing on it to focus")
    parser.add_argument("--status", type=int,
                        help="answer every page with this HTTP error status (a server in trouble)")
    parser.add_argument("--background", action="store_true",
                        help="once listening, go on in a process of its own, print that "
                             "process's number and return")
    args = parser.parse_args()
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), StandIn)
    except OSError as error:
        print(f"{parser.prog}: cannot listen on 127.0.0.1:{args.port}: {error.strerror}",
              file=sys.stderr)
        return 1
    StandIn.redirect_to_https = args.redirect_to_https
    StandIn.blank = args.blank
    StandIn.status = args.status
    if args.log:
        StandIn.log_file = open(args.log, "a", encoding="utf-8")
    if args.background:
        # The socket listens before the fork, so whoever reads the number can connect at once.
        child = os.fork()
        if child:
            print(child, flush=True)
            return 0
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, sys.stdout.fileno())  # the reader of the number waits for its end
    else:
        print(f"127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
