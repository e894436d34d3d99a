#!/usr/bin/env python3
"""The version history names only what the module's windows show.

    sprawdz_historie.py ZRODLA

Every name the history puts in quotes ("Najbliższy termin", "Parametry różne") must be the text
of a caption, a label, a tab, a column or a command of the module: a string literal of ui/,
ledger/ or mail/ that reads the same (a trailing colon aside). Prints every name that is not and
ends with status 1 when there is any.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sprawdz_pisownie import literaly  # noqa: E402


def main():
    zrodla = sys.argv[1]
    historia = os.path.join(zrodla, "constants", "uHistoriaWersji.cpp")
    with open(historia, encoding="utf-8") as f:
        tekst = "".join(w for _, w in literaly(f.read()))
    znane = set()
    for folder in ("ui", "ledger", "mail"):
        for katalog, _, pliki in os.walk(os.path.join(zrodla, folder)):
            for p in pliki:
                if p.endswith((".cpp", ".h")):
                    with open(os.path.join(katalog, p), encoding="utf-8") as f:
                        for _, w in literaly(f.read()):
                            znane.add(w.strip().rstrip(":").strip())
    bledy = []
    for nr, linia in enumerate(tekst.split("\r\n"), 1):
        for nazwa in re.findall(r'"([^"]+)"', linia):
            if nazwa.strip().rstrip(":").strip() not in znane:
                bledy.append(f"historia, wiersz {nr}: „{nazwa}” nie jest tekstem żadnego okna: {linia.strip()}")
    for b in bledy:
        print(b)
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main())
