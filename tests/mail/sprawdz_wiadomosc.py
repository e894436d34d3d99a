#!/usr/bin/env python3
"""Describes a received e-mail as Python's email package reads it, as JSON on standard output.

    sprawdz_wiadomosc.py MESSAGE.eml

{"naglowki": {name: decoded value}, "surowe": {name: value as received},
 "adresy": {"from"|"to"|"cc": [[display name, address], ...]}, "bcc": bool,
 "czesci": [{"typ", "glebokosc", "charset", "kodowanie", "cid", "dyspozycja", "nazwa",
             "nazwa_surowa", "sha256", "tekst"(text parts only)}, ...],
 "defekty": [texts]}
"""

import email
import email.policy
import email.utils
import hashlib
import json
import sys
from email.header import decode_header, make_header


def main():
    dane = open(sys.argv[1], "rb").read()
    wiad = email.message_from_bytes(dane, policy=email.policy.default)
    surowa = email.message_from_bytes(dane, policy=email.policy.compat32)
    wynik = {"naglowki": {}, "surowe": {}, "adresy": {}, "bcc": "Bcc" in wiad, "czesci": [], "defekty": []}
    for nazwa in ("From", "To", "Cc", "Subject", "Date", "Message-ID", "MIME-Version"):
        if nazwa in wiad:
            wynik["naglowki"][nazwa] = str(wiad[nazwa])
            wynik["surowe"][nazwa] = surowa[nazwa]
    # Display names through the RFC 2047 decoder, which drops the folding between two encoded
    # words as the RFC says (the address parser of the default policy keeps it as a space).
    for nazwa in ("from", "to", "cc"):
        naglowki = surowa.get_all(nazwa)
        if naglowki:
            wynik["adresy"][nazwa] = [[str(make_header(decode_header(n))), a]
                                      for n, a in email.utils.getaddresses(naglowki)]
    wynik["defekty"] += [repr(d) for d in wiad.defects]

    def przejdz(czesc, surowa_czesc, glebokosc):
        opis = {
            "typ": czesc.get_content_type(),
            "glebokosc": glebokosc,
            "charset": czesc.get_content_charset(),
            "kodowanie": czesc.get("Content-Transfer-Encoding"),
            "cid": czesc.get("Content-ID"),
            "dyspozycja": czesc.get_content_disposition(),
            "nazwa": czesc.get_filename(),
            "nazwa_surowa": surowa_czesc.get("Content-Disposition"),
            "typ_surowy": surowa_czesc.get("Content-Type"),
        }
        wynik["defekty"].extend(repr(d) for d in czesc.defects)
        if not czesc.is_multipart():
            zawartosc = czesc.get_payload(decode=True) or b""
            opis["sha256"] = hashlib.sha256(zawartosc).hexdigest()
            if czesc.get_content_maintype() == "text":
                opis["tekst"] = czesc.get_content()
        wynik["czesci"].append(opis)
        if czesc.is_multipart():
            for a, b in zip(czesc.iter_parts(), surowa_czesc.get_payload()):
                przejdz(a, b, glebokosc + 1)

    przejdz(wiad, surowa, 0)
    json.dump(wynik, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
