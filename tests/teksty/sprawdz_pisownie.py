#!/usr/bin/env python3
"""Spell check of every text the module shows.

    sprawdz_pisownie.py ZRODLA [--rtf2html PROGRAM]

Collects the string literals of the module's sources (adjacent literals joined, escapes decoded),
keeps those that are Polish text (a Polish letter, or at least a third of the words known to the
Polish dictionary; SQL, keys, paths and English developer texts fall out), adds the default
letters (through the RTF reader's converter when given) and the help's source, and checks them:

  * every word is known to hunspell's Polish dictionary or to the project's word list beside
    this script (slownik_projektu.txt);
  * the office's own rules that a dictionary cannot see (words it accepts but that are wrong here,
    two blanks between words, a comma before "ponieważ", a month name capitalised inside a
    sentence, one spelling of "PIT-28(PPE)").

Prints every fault with its file and line and ends with status 1 when there is any.
"""
import html
import os
import re
import subprocess
import sys

FOLDERY = ["ui", "mail", "ledger", "db", "tools", "module", "constants", "hostapi", "platform"]
POLSKIE = re.compile(r"[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ„”–]")
SQL = re.compile(r"\b(?:select|insert\s+into|update\s+\w+\s+set|delete\s+from|create|alter|drop|from|where|join|"
                 r"execute|values|returning|coalesce|varchar|integer|smallint|decimal|timestamp|blob|rdb\$\w*|"
                 r"mon\$\w*|order\s+by|group\s+by|distinct|commit|rollback|case\s+when)\b", re.I)
# Words of an English developer's text (exception details, style sheets, statements' aliases): a text
# with one of them and no Polish letter is not shown as the module's own Polish.
ANGIELSKIE = {"the", "is", "not", "must", "be", "of", "has", "have", "are", "was", "in", "no", "too", "input",
              "output", "an", "as", "and", "or", "with", "key", "primary", "transaction", "left", "right",
              "boolean", "color", "background", "font", "width", "height", "metadata", "start", "column",
              "row", "bytes", "finite", "database", "already", "cannot", "connected", "convert"}
# Not the module's prose: a list of column names ("IDFIRMY, IDUDZIALOWCA, ROK"), a property line
# of a file format ("BEGIN:VCALENDAR", "DTSTART;VALUE=DATE:"), a regular expression ("^...$").
KOLUMNY = re.compile(r"^\s*[A-Z0-9_]+(?:\s*,\s*[A-Z0-9_]+)+\s*$|^[A-Z][A-Z-]*[:;](?:\S|$)|^\^.*\$$")
SLOWO = re.compile(r"(?<![\w{\\%&#@/.-])[^\W\d_]+(?:-[^\W\d_]+)*(?![\w}@/-]|\.\w)")
# What is cut out of a text before its words are taken: variables, placeholders, HTML, addresses,
# file names and patterns, format codes.
WYCINANE = [
    re.compile(r"\{[A-Z0-9_]+\}"),
    re.compile(r"<[^<>]*>"),
    re.compile(r"&[#\w]+;"),
    re.compile(r"%\d+|%[-+ #0]*\d*(?:\.\d+)?(?:l|ll|z)?[sdifuxXc]"),
    re.compile(r"\b(?:https?|ftp|mailto|cid|file)://?\S*"),
    re.compile(r"[\w.+-]+@[\w.-]+"),
    re.compile(r"\S*[\\/]\S*"),
    re.compile(r"\*?\S*\.[A-Za-z]{2,4}\b"),
    re.compile(r"\b(?:yyyy|yy|mmmm|mmm|MMMM|MMM|MM|dd|HH|hh|mm|ss|zzz)\b|\b[yMdHhms]{4,}\b"),
]

MIESIACE = ["Styczeń", "Stycznia", "Styczniu", "Luty", "Lutego", "Lutym", "Marzec", "Marca", "Marcu", "Kwiecień",
            "Kwietnia", "Kwietniu", "Maj", "Maja", "Maju", "Czerwiec", "Czerwca", "Czerwcu", "Lipiec", "Lipca", "Lipcu",
            "Sierpień", "Sierpnia", "Sierpniu", "Wrzesień", "Września", "Wrześniu", "Październik", "Października",
            "Październiku", "Listopad", "Listopada", "Listopadzie", "Grudzień", "Grudnia", "Grudniu"]

DWIE_SPACJE = re.compile(r"(?<=\S) {2,}(?=\S)|(?<=\S) {2,}$", re.M)

# Words the dictionary accepts that an office does not write in these texts, and phrases it
# cannot see; each with the right form.
ZAKAZANE = [
    (re.compile(r"\bnaczyt\w*", re.I), "wczytywanie / odczyt danych (nie „naczytać”)"),
    (re.compile(r"\bz przed\b", re.I), "„sprzed” (pisane razem)"),
    (re.compile(r"\bnews\s+letter\w*", re.I), "„newsletter”"),
    (re.compile(r"\bexcel\w*"), "„Excel” wielką literą albo „arkusz kalkulacyjny”"),
    (re.compile(r"\bPit-\d"), "„PIT-…” wielkimi literami"),
    (re.compile(r"\bnie\s+poprawn\w*", re.I), "„niepoprawny” (pisane razem)"),
    (re.compile(r"\bw przypadku gdy\b|\bpamiętaj aby\b", re.I), "przecinek przed „gdy” / „aby”"),
    (re.compile(r"\bustawiania\b", re.I), "„ustawienia”"),
    (DWIE_SPACJE, "dwie spacje obok siebie"),
    (re.compile(r"(?:(?<=[^,\s])\s+|\A\s*)ponieważ"), "przecinek przed „ponieważ”"),
    (re.compile(r"\b[a-ząćęłńóśźż]+\s+(?:" + "|".join(MIESIACE) + r")\b"), "nazwa miesiąca małą literą wewnątrz zdania"),
]


def literaly(tekst):
    """Yields (line, value) of every string literal of C++ source text, adjacent ones joined."""
    i, n, linia = 0, len(tekst), 1
    biezacy, start, koniec_ostatniego = None, 0, -1
    while i < n:
        c = tekst[i]
        if c == "\n":
            linia += 1
            i += 1
            continue
        if tekst.startswith("//", i):
            j = tekst.find("\n", i)
            i = n if j < 0 else j
            continue
        if tekst.startswith("/*", i):
            j = tekst.find("*/", i + 2)
            j = n if j < 0 else j + 2
            linia += tekst.count("\n", i, j)
            i = j
            continue
        if c == "'":
            j = i + 1
            while j < n and tekst[j] != "'":
                j += 2 if tekst[j] == "\\" else 1
            i = j + 1
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', tekst[i:i + 24])
        if m and (i == 0 or not (tekst[i - 1].isalnum() or tekst[i - 1] == "_")):
            konc = ")" + m.group(1) + '"'
            j = tekst.find(konc, i + m.end())
            j = n if j < 0 else j
            wartosc = tekst[i + m.end():j]
            poczatek = linia
            linia += tekst.count("\n", i, j)
            i = j + len(konc)
            if biezacy is not None and tekst[koniec_ostatniego:i - len(wartosc) - m.end() - len(konc)].strip() == "":
                biezacy += wartosc
            else:
                if biezacy is not None:
                    yield start, biezacy
                biezacy, start = wartosc, poczatek
            koniec_ostatniego = i
            continue
        if c == '"':
            j = i + 1
            while j < n and tekst[j] != '"' and tekst[j] != "\n":
                j += 2 if tekst[j] == "\\" else 1
            wartosc = dekoduj(tekst[i + 1:j])
            # A prefix (u8, u, L) or a macro around it does not break adjacency; any other token does.
            miedzy = tekst[koniec_ostatniego:i] if koniec_ostatniego >= 0 else "x"
            miedzy = re.sub(r"(u8|u|U|L)$", "", miedzy)
            if biezacy is not None and miedzy.strip() == "":
                biezacy += wartosc
            else:
                if biezacy is not None:
                    yield start, biezacy
                biezacy, start = wartosc, linia
            i = j + 1
            koniec_ostatniego = i
            continue
        i += 1
    if biezacy is not None:
        yield start, biezacy


def dekoduj(s):
    def zamien(m):
        e = m.group(1)
        proste = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0", "a": "", "b": "", "f": "", "v": ""}
        if e in proste:
            return proste[e]
        if e[0] == "x":
            return chr(int(e[1:], 16))
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        if e[0].isdigit():
            return chr(int(e, 8))
        return e
    return re.sub(r"\\(x[0-9a-fA-F]{1,2}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{1,3}|.)", zamien, s)


def slowa(tekst):
    for w in WYCINANE:
        tekst = w.sub(" ", tekst)
    return SLOWO.findall(tekst)


class Hunspell:
    def __init__(self, slownik):
        self.slownik, self.znane = slownik, {}

    def nieznane(self, wyrazy):
        nowe = sorted({w for w in wyrazy if w not in self.znane})
        if nowe:
            wynik = subprocess.run(["hunspell", "-d", "pl_PL", "-p", self.slownik, "-l"], input="\n".join(nowe) + "\n",
                                   capture_output=True, text=True, check=True)
            zle = set(wynik.stdout.split())
            for w in nowe:
                self.znane[w] = w not in zle
        return [w for w in wyrazy if not self.znane[w]]


def teksty_zrodel(zrodla):
    for folder in FOLDERY:
        for katalog, _, pliki in os.walk(os.path.join(zrodla, folder)):
            for p in sorted(pliki):
                if p.endswith((".cpp", ".h")):
                    sciezka = os.path.join(katalog, p)
                    with open(sciezka, encoding="utf-8") as f:
                        for linia, wartosc in literaly(f.read()):
                            yield os.path.relpath(sciezka, zrodla), linia, wartosc


def tekst_html(s):
    s = re.sub(r"(?is)<(script|style|title)\b.*?</\1>", " ", s)
    s = re.sub(r"(?i)<br\s*/?>|</?p\b[^>]*>|</?h\d\b[^>]*>|</?li\b[^>]*>|</?tr\b[^>]*>|</?td\b[^>]*>|</?th\b[^>]*>|</?div\b[^>]*>", "\n", s)
    return html.unescape(re.sub(r"<[^<>]*>", "", s))


def teksty_dodatkowe(zrodla, rtf2html):
    szablony = os.path.join(zrodla, "mail", "szablony")
    for p in sorted(os.listdir(szablony)):
        sciezka = os.path.join(szablony, p)
        if rtf2html:
            wynik = subprocess.run([rtf2html, sciezka], capture_output=True, check=True)
            tekst = tekst_html(wynik.stdout.decode("utf-8"))
        else:
            tekst = re.sub(r"\\'([0-9a-f]{2})", lambda m: bytes([int(m.group(1), 16)]).decode("cp1250"),
                           open(sciezka, encoding="latin-1").read())
            tekst = re.sub(r"\\[a-z]+-?\d* ?|[{}]", " ", tekst)
        for nr, linia in enumerate(tekst.splitlines(), 1):
            yield os.path.relpath(sciezka, zrodla), nr, linia
    pomoc = os.path.join(zrodla, "docs", "pomoc")
    for p in sorted(os.listdir(pomoc)) if os.path.isdir(pomoc) else []:
        if p.endswith((".html", ".md")):
            with open(os.path.join(pomoc, p), encoding="utf-8") as f:
                tresc = f.read()
            tekst = tekst_html(tresc) if p.endswith(".html") else tresc
            for nr, linia in enumerate(tekst.splitlines(), 1):
                yield os.path.join("docs", "pomoc", p), nr, linia


def main():
    zrodla = sys.argv[1]
    rtf2html = sys.argv[sys.argv.index("--rtf2html") + 1] if "--rtf2html" in sys.argv else None
    hs = Hunspell(os.path.join(os.path.dirname(os.path.abspath(__file__)), "slownik_projektu.txt"))

    zebrane = [(p, l, t, True) for p, l, t in teksty_dodatkowe(zrodla, rtf2html)]
    for p, l, t in teksty_zrodel(zrodla):
        if SQL.search(t) or KOLUMNY.match(t):
            continue
        zebrane.append((p, l, t, False))
    hs.nieznane([w for _, _, t, _ in zebrane for w in slowa(t)])

    bledy = []
    for plik, linia, tekst, zawsze in zebrane:
        wyrazy = slowa(tekst)
        if not wyrazy:
            continue
        zle = hs.nieznane(wyrazy)
        angielski = not POLSKIE.search(tekst) and any(w.lower() in ANGIELSKIE for w in wyrazy)
        polski = zawsze or not angielski and (POLSKIE.search(tekst) or 3 * (len(wyrazy) - len(zle)) >= len(wyrazy))
        # A text of one lower-case or upper-case word without a Polish letter is a key, a name or a code.
        if not polski or (len(wyrazy) == 1 and not zawsze and not POLSKIE.search(tekst)
                          and (wyrazy[0].islower() or wyrazy[0].isupper())):
            continue
        pokaz = tekst.replace("\r", "").replace("\n", "⏎")
        for w in dict.fromkeys(zle):
            bledy.append(f"{plik}:{linia}: nieznane słowo „{w}” w „{pokaz}”")
        for wzor, wlasciwie in ZAKAZANE:
            sprawdzany = tekst.replace("\r", "")
            if wzor is DWIE_SPACJE:
                # Indented lines are the aligned columns of a program's help.
                sprawdzany = "\n".join(l for l in sprawdzany.split("\n") if not l[:1].isspace() or "\n" not in sprawdzany)
            for m in wzor.finditer(sprawdzany):
                bledy.append(f"{plik}:{linia}: {wlasciwie}: „{m.group(0).strip() or m.group(0)}” w „{pokaz}”")
    for b in bledy:
        print(b)
    print(f"sprawdzono {len(zebrane)} tekstów, błędów: {len(bledy)}")
    return 1 if bledy else 0


if __name__ == "__main__":
    sys.exit(main())
