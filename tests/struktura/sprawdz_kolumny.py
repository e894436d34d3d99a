#!/usr/bin/env python3
"""The month table's columns are named by the column catalogue only.

    sprawdz_kolumny.py ROOT

Every column of the month table P7341_ZLD_DANE is written once, in the catalogue
(constants/uKolumny.h); the module's code names it through the catalogue's constants
(kdane::PODATEK_PIT5L_ZAP), which the compiler checks. This check reads every string literal of
the module's source folders and complains about each one that names a month-table column: in any
case for a name with an underscore or a digit (statements are case-blind), in capitals for a
plain word (UWAGI, as a column, not "Uwagi" of a caption). A name in braces is a variable of the
message templates ({PODATEK_PIT5}), not a column: the letters users keep name it. Allowed: the catalogue itself and the
version history (constants/uHistoriaWersji.cpp, whose notes name the columns a release brought).
The key columns (ID, IDFIRMY, IDUDZIALOWCA, ROK, MIESIAC) are left out: every table of the module
and of the host joins on them.

ROOT/tests/struktura/kolumny_poza_katalogiem.txt lists, one path a line, the files that still
name columns themselves until they are moved to the catalogue: they are not checked, and a listed
file that names none any more is a complaint too (the list only shrinks). Prints every complaint
and ends with status 1 when there is any."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'teksty'))
from sprawdz_pisownie import literaly  # noqa: E402

FOLDERY = ('constants', 'db', 'ledger', 'mail', 'ui', 'module', 'tools')
KATALOG = 'constants/uKolumny.h'
DOZWOLONE = (KATALOG, 'constants/uHistoriaWersji.cpp')
LISTA = 'tests/struktura/kolumny_poza_katalogiem.txt'
ROZSZERZENIA = ('.h', '.hpp', '.inl', '.cpp', '.cc')


def kolumny_miesiaca(root):
    """The non-key column names of the month table, as the catalogue's list writes them."""
    with open(os.path.join(root, KATALOG), encoding='utf-8') as f:
        tekst = f.read()
    m = re.search(r'#define TAVIK_KOLUMNY_DANYCH\(K\)(.*?)(?:\n\s*\n|\n#)', tekst, re.S)
    if not m:
        raise SystemExit(f'{KATALOG}: brak listy TAVIK_KOLUMNY_DANYCH')
    nazwy = []
    for nazwa, kto in re.findall(r'K\((\w+),\s*"[^"]*",\s*\d+,\s*([^)]*)\)', m.group(1)):
        if 'Klucz' not in kto:
            nazwy.append(nazwa)
    if not nazwy:
        raise SystemExit(f'{KATALOG}: lista TAVIK_KOLUMNY_DANYCH nie ma kolumn')
    return nazwy


def wzorzec(nazwy):
    granica = r'(?<![A-Za-z0-9_])(?:{})(?![A-Za-z0-9_])'
    z_podkresleniem = [n for n in nazwy if re.search(r'[_0-9]', n)]
    slowa = [n for n in nazwy if n not in z_podkresleniem]
    czesci = []
    if z_podkresleniem:
        czesci.append(re.compile(granica.format('|'.join(sorted(z_podkresleniem, key=len, reverse=True))),
                                 re.IGNORECASE))
    if slowa:
        czesci.append(re.compile(granica.format('|'.join(sorted(slowa, key=len, reverse=True)))))
    return czesci


def pliki(root):
    for folder in FOLDERY:
        for katalog, podfoldery, nazwy in os.walk(os.path.join(root, folder)):
            podfoldery.sort()
            for n in sorted(nazwy):
                if n.endswith(ROZSZERZENIA):
                    yield os.path.relpath(os.path.join(katalog, n), root).replace(os.sep, '/')


def nazwane(root, plik, wzorce):
    """(line, column) of every month-table column a string literal of the file names."""
    with open(os.path.join(root, plik), encoding='utf-8') as f:
        tekst = f.read()
    for linia, wartosc in literaly(tekst):
        for w in wzorce:
            for m in w.finditer(wartosc):
                if wartosc[m.start() - 1:m.start()] == '{' and wartosc[m.end():m.end() + 1] == '}':
                    continue
                yield linia, m.group(0)


def main():
    root = sys.argv[1]
    wzorce = wzorzec(kolumny_miesiaca(root))
    lista = []
    sciezka_listy = os.path.join(root, LISTA)
    if os.path.exists(sciezka_listy):
        with open(sciezka_listy, encoding='utf-8') as f:
            lista = [l.strip() for l in f if l.strip() and not l.startswith('#')]
    bledy = []
    for plik in pliki(root):
        if plik in DOZWOLONE:
            continue
        trafienia = list(nazwane(root, plik, wzorce))
        if plik in lista:
            if not trafienia:
                bledy.append(f'{plik}: nie nazywa już kolumn tabeli miesięcy; usuń go z {LISTA}')
            continue
        for linia, nazwa in trafienia:
            bledy.append(f'{plik}:{linia}: kolumna {nazwa} tabeli miesięcy poza katalogiem kolumn '
                         f'(nazwij ją stałą z {KATALOG}: kdane::{nazwa.upper()})')
    for plik in lista:
        if not os.path.exists(os.path.join(root, plik)):
            bledy.append(f'{LISTA}: nie ma pliku {plik}')
    for b in bledy:
        print(b)
    return 1 if bledy else 0


if __name__ == '__main__':
    sys.exit(main())
