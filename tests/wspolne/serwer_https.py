#!/usr/bin/env python3
"""A small HTTPS server for the download tests, on a free loopback port.

    serwer_https.py CERT KEY DIR

Prints "PORT n" on its first line once it listens on 127.0.0.1, then serves until killed:

    /naglowki          the request's User-Agent, Accept and Cookie headers, one per line
    /ciastko           sets the cookie "sesja=abc123" and answers "ok"
    /przekieruj?do=P   302 to P
    .../przekieruj/... 302 to the same path without "przekieruj/"
    .../wolno/...      the file of the path without "wolno/", its length announced: the first
                       half, then nothing more for a minute
    .../bez_dlugosci/... the file of the path without "bez_dlugosci/", without a length
    anything else      the file below DIR (404 when there is none)

Only TLS 1.2 and newer are accepted.
"""

import http.server
import os
import ssl
import sys
import time
import urllib.parse


class Obsluga(http.server.BaseHTTPRequestHandler):
    katalog = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def wyslij(self, kod, tresc, naglowki=(), dlugosc=True):
        self.send_response(kod)
        for k, v in naglowki:
            self.send_header(k, v)
        if dlugosc:
            self.send_header("Content-Length", str(len(tresc)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(tresc)
        self.wfile.flush()

    def plik(self, sciezka):
        pelna = os.path.realpath(os.path.join(self.katalog, sciezka.lstrip("/")))
        if not pelna.startswith(os.path.realpath(self.katalog) + os.sep) or not os.path.isfile(pelna):
            return None
        with open(pelna, "rb") as f:
            return f.read()

    def do_GET(self):
        adres = urllib.parse.urlsplit(self.path)
        sciezka = urllib.parse.unquote(adres.path)
        if sciezka == "/naglowki":
            tresc = "".join("%s: %s\n" % (n, self.headers.get(n, "")) for n in ("User-Agent", "Accept", "Cookie"))
            self.wyslij(200, tresc.encode())
        elif sciezka == "/ciastko":
            self.wyslij(200, b"ok", [("Set-Cookie", "sesja=abc123; Path=/")])
        elif sciezka == "/przekieruj":
            cel = urllib.parse.parse_qs(adres.query).get("do", ["/"])[0]
            self.wyslij(302, b"", [("Location", cel)])
        elif "/przekieruj/" in sciezka:
            self.wyslij(302, b"", [("Location", sciezka.replace("/przekieruj/", "/", 1))])
        elif "/wolno/" in sciezka:
            tresc = self.plik(sciezka.replace("/wolno/", "/", 1))
            if tresc is None:
                return self.wyslij(404, b"brak")
            self.send_response(200)
            self.send_header("Content-Length", str(len(tresc)))
            self.end_headers()
            self.wfile.write(tresc[: len(tresc) // 2])
            self.wfile.flush()
            time.sleep(60)
            self.close_connection = True
        elif "/bez_dlugosci/" in sciezka:
            tresc = self.plik(sciezka.replace("/bez_dlugosci/", "/", 1))
            if tresc is None:
                return self.wyslij(404, b"brak")
            self.close_connection = True
            self.wyslij(200, tresc, dlugosc=False)
        else:
            tresc = self.plik(sciezka)
            if tresc is None:
                self.wyslij(404, b"brak")
            else:
                self.wyslij(200, tresc)


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    cert, key, katalog = sys.argv[1:]
    Obsluga.katalog = katalog
    serwer = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Obsluga)
    serwer.daemon_threads = True
    kontekst = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontekst.minimum_version = ssl.TLSVersion.TLSv1_2
    kontekst.load_cert_chain(cert, key)
    serwer.socket = kontekst.wrap_socket(serwer.socket, server_side=True)
    print("PORT %d" % serwer.server_address[1], flush=True)
    serwer.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
