#!/usr/bin/env python3
"""The engine (db, ledger, mail) speaks to its caller only through the TZglaszanie it is handed:
it neither asks the prompts service of the windows nor runs the event loop itself.

    sprawdz_zglaszanie.py ROOT

Every C or C++ file of ROOT/db, ROOT/ledger and ROOT/mail (not their tools/ subfolders, which are
programs of their own) is read with its comments and string literals blanked out, and any call of
Pytania(), UstawPytania(), UstawPytaniaDomyslne(), processEvents() or use of QEventLoop is
reported with its place.
"""
import pathlib
import re
import sys

WARSTWY = ('db', 'ledger', 'mail')
ROZSZERZENIA = {'.c', '.cc', '.cpp', '.cxx', '.h', '.hh', '.hpp', '.inl'}
ZAKAZANE = re.compile(r'(?<![\w:])(?:tavik::)?(Pytania\s*\(\s*\)|UstawPytania(?:Domyslne)?\s*\(|'
                      r'processEvents\s*\(|QEventLoop\b)')
# Comments, string and character literals (raw strings included), blanked to keep line numbers.
LEKSEMY = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                     re.S)


def bez_komentarzy(tekst):
    return LEKSEMY.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), tekst)


def sprawdz(korzen):
    bledy = []
    for warstwa in WARSTWY:
        for plik in sorted((korzen / warstwa).rglob('*')):
            if plik.suffix not in ROZSZERZENIA or 'tools' in plik.relative_to(korzen / warstwa).parts[:-1]:
                continue
            tekst = bez_komentarzy(plik.read_text(encoding='utf-8', errors='replace'))
            for nr, linia in enumerate(tekst.split('\n'), 1):
                for m in ZAKAZANE.finditer(linia):
                    bledy.append(f'{plik.relative_to(korzen)}:{nr}: {m.group(1).strip()}')
    return bledy


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    bledy = sprawdz(pathlib.Path(sys.argv[1]))
    for b in bledy:
        print(b)
    if bledy:
        print(f'{len(bledy)} place(s) of the engine ask the windows or run the event loop themselves')
        return 1
    print('the engine reports only through the reporting handed to it')
    return 0


if __name__ == '__main__':
    sys.exit(main())
