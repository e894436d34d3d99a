#!/usr/bin/env python3
"""Dependencies run one way: platform <- hostapi and the shared constants <- db <- ledger <- ui and
mail <- the module's entry in module/. The host stand-in sees only platform and hostapi;
tools, benchmarks, fuzz targets and tests sit on top and may use anything.

    sprawdz_zaleznosci.py ROOT [BUILD]

What is checked is what the compiler and the linker see, not what the text seems to say:
- every C or C++ file of ROOT (sources, headers, .inl, .hpp ...) is run through the preprocessor
  on its own (g++ -E -H, with the flags of its compile command in BUILD/compile_commands.json, or
  those of its folder), and each header it opens itself is checked against the table: an include
  behind a comment, through a macro or from an included fragment counts as written;
- with BUILD, every target of CMake's code model (BUILD/.cmake/api/v1/reply) and every target it
  links against are checked against the same table;
- a folder with such files that the table does not name is refused: a new layer is added to the
  table on purpose, not by accident."""
import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess
import sys

PLATFORM = ('platform/fb', 'platform/crypto', 'platform/text', 'platform/proces', 'platform/pytania',
            'platform/okna', 'platform/widgets', 'platform/rtf', 'platform/eksport',
            'platform/pobieranie', 'platform/zakonczenie', 'platform/polecenie')
HOSTSIM = ('hostsim/runtime', 'hostsim/schema', 'hostsim/program', 'hostsim/demo')
API = ('hostapi',)
STALE = ('constants',)
DB = ('db',)
LEDGER = ('ledger',)
MAIL = ('mail', 'mail/tools')
UI = ('ui',)
MODUL = ('module',)

# Folder -> the folders its files may include. A folder is named exactly: module/ means the files
# directly in module/, not module/registry.
REGULY = {}
for f in PLATFORM:
    REGULY[f] = PLATFORM
REGULY.update({
    'hostapi': PLATFORM + API,
    'constants': PLATFORM + API + STALE,
    'module/registry': STALE,
    'db': PLATFORM + API + STALE + DB,
    'ledger': PLATFORM + API + STALE + DB + LEDGER,
    'mail': PLATFORM + API + STALE + DB + LEDGER + MAIL,
    'mail/tools': PLATFORM + API + STALE + DB + LEDGER + MAIL,
    'ui': PLATFORM + API + STALE + DB + LEDGER + MAIL + UI,
    'module': PLATFORM + API + STALE + DB + LEDGER + MAIL + UI + MODUL,
})
for f in HOSTSIM:
    REGULY[f] = PLATFORM + API + HOSTSIM
# On top: these folders and every folder below them may use anything.
GORA = ('tools', 'bench', 'fuzz', 'tests')
# The host's runtime library implements hostapi: whatever includes hostapi links it (here our
# stand-in builds it; in an office the host brings its own).
RUNTIME_HOSTA = 'hostsim/runtime'

ROZSZERZENIA = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.tpp', '.c', '.cc', '.cpp', '.cxx')
ZRODLA = ('.c', '.cc', '.cpp', '.cxx')
POMIJANE = ('.git', 'demo-host', '__pycache__')
ZNACZNIK_PRZYPADKU = '.drzewo-testowe'


def opis(dozwolone):
    """The allowed folders for a message, the platform's as one."""
    if all(f in dozwolone for f in PLATFORM):
        return ', '.join(['platform/*'] + [f for f in dozwolone if f not in PLATFORM])
    return ', '.join(dozwolone)


def na_gorze(folder):
    return any(folder == g or folder.startswith(g + '/') for g in GORA)


def regula(folder):
    """(known, allowed folders or None for anything)."""
    if na_gorze(folder):
        return True, None
    if folder in REGULY:
        return True, REGULY[folder]
    return False, None


def pliki_projektu(root):
    wynik = []
    for katalog, podkatalogi, nazwy in os.walk(root):
        wzgledny = os.path.relpath(katalog, root)
        # Not the build folders, nor the small trees the tests of this check are run on.
        podkatalogi[:] = sorted(
            d for d in podkatalogi
            if d not in POMIJANE and not (wzgledny == '.' and d.startswith('build'))
            and not os.path.exists(os.path.join(katalog, d, 'CMakeCache.txt'))
            and not os.path.exists(os.path.join(katalog, d, ZNACZNIK_PRZYPADKU)))
        for n in sorted(nazwy):
            if n.endswith(ROZSZERZENIA):
                wynik.append(os.path.normpath(os.path.join(wzgledny, n)))
    return wynik


def folder_pliku(p):
    d = os.path.dirname(p)
    return d if d else '.'


def polecenia_kompilacji(root, build):
    """Per source file (relative to root): (directory, argument list without output and input);
    and the flags for a file without a command of its own (a header): the union of them all."""
    wlasne = {}
    if build is None:
        return wlasne, ['g++', '-std=c++20', '-I', os.path.abspath(root)]
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        wpisy = json.load(f)
    wspolne = []
    kompilator = None
    for w in wpisy:
        plik = os.path.relpath(os.path.realpath(os.path.join(w['directory'], w['file'])), os.path.realpath(root))
        argumenty = w['arguments'] if 'arguments' in w else shlex.split(w['command'])
        # A launcher (ccache) in front of the compiler is not needed to preprocess.
        while argumenty and os.path.basename(argumenty[0]) in ('ccache', 'sccache'):
            argumenty = argumenty[1:]
        czyste = [argumenty[0]]
        i = 1
        while i < len(argumenty):
            a = argumenty[i]
            if a in ('-o', '-MF', '-MT', '-MQ'):
                i += 2
                continue
            if a in ('-c', '-MD', '-MMD') or os.path.realpath(os.path.join(w['directory'], a)) == \
                    os.path.realpath(os.path.join(w['directory'], w['file'])):
                i += 1
                continue
            czyste.append(a)
            i += 1
        kompilator = kompilator or czyste[0]
        wlasne[plik] = (w['directory'], czyste)
        j = 1
        while j < len(czyste):
            a = czyste[j]
            if a in ('-I', '-isystem', '-D') and j + 1 < len(czyste):
                para = [a, czyste[j + 1]]
                j += 2
            else:
                para = [a]
                j += 1
            if para[0].startswith(('-I', '-isystem', '-D', '-std=', '-f')) and para not in wspolne:
                wspolne.append(para)
    return wlasne, [kompilator or 'g++'] + [a for para in wspolne for a in para]


def bezposrednie(root, plik, katalog, argumenty):
    """The files `plik` itself opens, as the preprocessor resolves them (depth 1 of -H)."""
    sciezka = os.path.join(os.path.abspath(root), plik)
    jezyk = [] if plik.endswith(ZRODLA) else ['-x', 'c++']
    polecenie = argumenty + jezyk + ['-E', '-H', '-o', os.devnull, sciezka]
    wynik = subprocess.run(polecenie, cwd=katalog, capture_output=True, text=True)
    otwarte = []
    for linia in wynik.stderr.splitlines():
        if linia.startswith('. '):
            otwarte.append(os.path.realpath(os.path.join(katalog, linia[2:].strip())))
    if wynik.returncode != 0:
        bledy = [l for l in wynik.stderr.splitlines() if 'error:' in l][:3]
        return otwarte, f'{plik}: the preprocessor failed: {" | ".join(bledy)}'
    return otwarte, None


def sprawdz_naglowki(root, build, pliki):
    bledy = []
    wlasne, ogolne = polecenia_kompilacji(root, build)
    prawdziwy_root = os.path.realpath(root)
    prawdziwy_build = os.path.realpath(build) if build else None
    zadania = []
    for p in pliki:
        znany, dozwolone = regula(folder_pliku(p))
        if not znany or dozwolone is None:
            continue
        if p in wlasne:
            katalog, argumenty = wlasne[p]
        else:
            katalog, argumenty = os.path.abspath(root), ogolne
        zadania.append((p, dozwolone, katalog, argumenty))
    watki = int(os.environ.get('TAVIK_TEST_JOBS', '0')) or min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=watki) as pula:
        wyniki = pula.map(lambda z: (z, bezposrednie(root, z[0], z[2], z[3])), zadania)
        for (p, dozwolone, _, _), (otwarte, blad) in wyniki:
            if blad:
                bledy.append(blad)
            for cel in otwarte:
                if prawdziwy_build and (cel + '/').startswith(prawdziwy_build + '/'):
                    continue  # generated by the build (moc)
                if not (cel + '/').startswith(prawdziwy_root + '/'):
                    continue  # a system or library header
                wzgledny = os.path.relpath(cel, prawdziwy_root)
                folder = folder_pliku(wzgledny)
                if folder not in dozwolone:
                    bledy.append(f'{p}: includes {wzgledny}, against the layers '
                                 f'({folder_pliku(p)} may include {opis(dozwolone)})')
    return bledy


def sprawdz_linkowanie(root, build):
    """Every target in a folder of the table links only what the table lets that folder use."""
    odpowiedz = os.path.join(build, '.cmake', 'api', 'v1', 'reply')
    indeksy = sorted(glob.glob(os.path.join(odpowiedz, 'index-*.json')))
    if not indeksy:
        return [f'{build}: CMake wrote no code model (configure the build again)']
    with open(indeksy[-1], encoding='utf-8') as f:
        indeks = json.load(f)
    model = next(o for o in indeks['objects'] if o['kind'] == 'codemodel')
    with open(os.path.join(odpowiedz, model['jsonFile']), encoding='utf-8') as f:
        kod = json.load(f)
    cele = {}
    for t in kod['configurations'][0]['targets']:
        with open(os.path.join(odpowiedz, t['jsonFile']), encoding='utf-8') as f:
            cele[t['id']] = json.load(f)
    prawdziwy_root = os.path.realpath(root)
    bledy = []

    def folder_celu(c):
        zrodlo = os.path.realpath(os.path.join(kod['paths']['source'], c['paths']['source']))
        return os.path.relpath(zrodlo, prawdziwy_root)

    for c in cele.values():
        if c['type'] == 'UTILITY':
            continue
        folder = folder_celu(c)
        znany, dozwolone = regula(folder)
        if not znany:
            bledy.append(f'target {c["name"]} in {folder}: the folder is not in the table of layers')
            continue
        if dozwolone is None:
            continue
        for z in c.get('dependencies', []):
            cel = cele.get(z['id'])
            if cel is None or cel['type'] == 'UTILITY':
                continue
            folder_zaleznosci = folder_celu(cel)
            if folder_zaleznosci in dozwolone or folder_zaleznosci == RUNTIME_HOSTA:
                continue
            bledy.append(f'target {c["name"]} ({folder}) links {cel["name"]} ({folder_zaleznosci}), '
                         f'against the layers ({folder} may use {opis(dozwolone)})')
    return bledy


def sprawdz_zapis(root, pliki):
    """Every project header is written by its path from the root, so that an include names its
    layer ("db/uPolaczenie.h", never "uPolaczenie.h" beside it)."""
    wzor = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
    naglowki = set(pliki)
    nazwy = {}
    for p in pliki:
        nazwy.setdefault(os.path.basename(p), []).append(p)
    bledy = []
    for p in pliki:
        with open(os.path.join(root, p), encoding='utf-8', errors='replace') as f:
            for nr, linia in enumerate(f, 1):
                m = wzor.match(linia)
                if m and m.group(1) not in naglowki and os.path.basename(m.group(1)) in nazwy:
                    bledy.append(f'{p}:{nr}: "{m.group(1)}" is not written from the project root '
                                 f'({" or ".join(nazwy[os.path.basename(m.group(1))])})')
    return bledy


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    root = sys.argv[1]
    build = sys.argv[2] if len(sys.argv) == 3 else None
    pliki = pliki_projektu(root)
    bledy = []
    for folder in sorted({folder_pliku(p) for p in pliki}):
        if not regula(folder)[0]:
            bledy.append(f'{folder}/: a folder the table of layers does not name')
    bledy += sprawdz_zapis(root, pliki)
    bledy += sprawdz_naglowki(root, build, pliki)
    if build:
        bledy += sprawdz_linkowanie(root, build)
    for b in bledy:
        print(b)
    if bledy:
        print(f'{len(bledy)} dependency(ies) run the wrong way')
        return 1
    print('dependencies run one way')
    return 0


if __name__ == '__main__':
    sys.exit(main())
