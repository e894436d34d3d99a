#!/usr/bin/env python3
"""A real SMTP server on loopback for the mail tests and the mail benchmark (aiosmtpd).

    serwer_smtp.py --folder DIR [--tryb plain|starttls|tls] [--cert PEM --klucz KEY]
                   [--uzytkownik U --haslo P] [--opoznienie MS]
                   [--zerwij-po N] [--zerwij-przed-odpowiedzia] [--odrzuc-adres A]
                   [--wstrzymaj-odpowiedz MS] [--nie-czytaj]

Listens on a free port of 127.0.0.1 and prints "PORT <n>" on its own line once it accepts
connections; runs until its standard input closes or it gets SIGTERM.

--tryb        plain: no TLS; starttls: STARTTLS offered and required before MAIL; tls: TLS
              from the first byte. The certificate and key are needed for the last two.
--uzytkownik  with --haslo: AUTH LOGIN (and PLAIN) with that pair is required before MAIL;
              without them a plain server offers no AUTH.
--opoznienie  every reply of the server (the greeting too; a reply of several lines once) waits
              that many milliseconds, to stand for a real server's round trip.
--zerwij-po   the N-th message received (counting over all connections) is stored, then the
              connection is closed: after the "250" reply, or before it with
              --zerwij-przed-odpowiedzia (the client cannot know the message was taken).
--odrzuc-adres RCPT TO that address gets "550 5.1.1 ... User unknown".
--wstrzymaj-odpowiedz  the reply to the end of each message's data waits that many milliseconds
              (the message is stored first).
--nie-czytaj  after "354" the server reads nothing more from that connection (its receive
              buffer is kept small), as a server that stopped taking the data.

Every AUTH attempt adds a line to DIR/logowania.txt ("ok" or "odmowa").

Each message is written to DIR as NNN.eml (the bytes received, counted from 001) with NNN.json
beside it: {"mail_from": ..., "rcpt_tos": [...], "login": ... or null}.
"""

import argparse
import asyncio
import json
import os
import signal
import socket
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Serwer(SMTP):
    opoznienie = 0.0
    nie_czytaj = False
    w_odpowiedzi = False  # the last line pushed was not a reply's last

    async def smtp_DATA(self, arg):
        if not self.nie_czytaj:
            return await super().smtp_DATA(arg)
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        self.transport.pause_reading()
        # Nothing more is read; the session waits until the client gives up.
        await asyncio.Event().wait()

    async def push(self, status):
        # One delay per reply: a multi-line reply (EHLO) goes out as its lines without pause.
        if self.opoznienie and not self.w_odpowiedzi:
            await asyncio.sleep(self.opoznienie)
        linia = status if isinstance(status, str) else status.decode("ascii", "replace")
        self.w_odpowiedzi = len(linia) > 3 and linia[3] == "-"
        await super().push(status)


class Obsluga:
    def __init__(self, args):
        self.args = args
        self.licznik = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.args.odrzuc_adres:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.licznik += 1
        nr = self.licznik
        nazwa = os.path.join(self.args.folder, "%03d" % nr)
        with open(nazwa + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(nazwa + ".json", "w", encoding="utf-8") as f:
            login = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos, "login": login}, f)
        os.rename(nazwa + ".eml.tmp", nazwa + ".eml")
        if self.args.wstrzymaj_odpowiedz:
            await asyncio.sleep(self.args.wstrzymaj_odpowiedz / 1000.0)
        if self.args.zerwij_po and nr == self.args.zerwij_po:
            if not self.args.zerwij_przed_odpowiedzia:
                await server.push("250 OK")
            server.transport.close()
            # The session task ends when the connection is lost.
            await asyncio.Event().wait()
        return "250 OK"


def autoryzacja(args):
    def sprawdz(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.uzytkownik
              and auth_data.password.decode() == args.haslo)
        with open(os.path.join(args.folder, "logowania.txt"), "a", encoding="utf-8") as f:
            f.write("ok\n" if ok else "odmowa\n")
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return sprawdz


async def glowna(args):
    loop = asyncio.get_running_loop()
    kontekst = None
    if args.tryb != "plain":
        kontekst = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        kontekst.load_cert_chain(args.cert, args.klucz)
    Serwer.opoznienie = args.opoznienie / 1000.0
    Serwer.nie_czytaj = args.nie_czytaj
    obsluga = Obsluga(args)
    z_haslem = args.uzytkownik is not None

    def fabryka():
        return Serwer(
            obsluga,
            hostname="test.tavik",
            tls_context=kontekst if args.tryb == "starttls" else None,
            require_starttls=args.tryb == "starttls",
            auth_required=z_haslem,
            # Without a login pair the server offers no AUTH at all (unless after STARTTLS).
            auth_require_tls=args.tryb == "starttls" or not z_haslem,
            authenticator=autoryzacja(args) if z_haslem else None,
            loop=loop,
        )

    gniazdo = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if args.nie_czytaj:
        # Accepted connections take this buffer: the client's data stops soon.
        gniazdo.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    gniazdo.bind(("127.0.0.1", 0))
    serwer = await loop.create_server(fabryka, sock=gniazdo,
                                      ssl=kontekst if args.tryb == "tls" else None)
    print("PORT %d" % serwer.sockets[0].getsockname()[1], flush=True)

    koniec = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, koniec.set)
    loop.add_reader(sys.stdin.fileno(), lambda: koniec.set() if not os.read(sys.stdin.fileno(), 4096) else None)
    await koniec.wait()
    serwer.close()


def main():
    warnings.simplefilter("ignore", DeprecationWarning)
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--tryb", choices=["plain", "starttls", "tls"], default="plain")
    p.add_argument("--cert")
    p.add_argument("--klucz")
    p.add_argument("--uzytkownik")
    p.add_argument("--haslo")
    p.add_argument("--opoznienie", type=int, default=0)
    p.add_argument("--zerwij-po", type=int, default=0)
    p.add_argument("--zerwij-przed-odpowiedzia", action="store_true")
    p.add_argument("--odrzuc-adres")
    p.add_argument("--wstrzymaj-odpowiedz", type=int, default=0)
    p.add_argument("--nie-czytaj", action="store_true")
    args = p.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    asyncio.run(glowna(args))


if __name__ == "__main__":
    main()
