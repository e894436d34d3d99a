#!/usr/bin/env python3
"""Includes run one way: platform <- host/api and the shared constants <- db <- ledger <- ui and
mail <- the module's entry units in host/. The host stand-in sees only platform and host/api;
tools, benchmarks, fuzz targets and tests sit on top and may include anything.

Every project header is included by its path from the project root, so the folder of an
include names its layer.   sprawdz_zaleznosci.py ROOT"""
import os
import re
import subprocess
import sys

root = sys.argv[1]

# (folder or file prefix of the including file, prefixes it may include), first match wins.
STALE = ('host/stale/',)
REGULY = [
    ('platform/', ('platform/',)),
    ('host/api/', ('platform/', 'host/api/')),
    ('host/registry/', STALE),
    ('host/stale/', ('platform/', 'host/api/') + STALE),
    ('db/', ('platform/', 'host/api/', 'db/') + STALE),
    ('ledger/', ('platform/', 'host/api/', 'db/', 'ledger/') + STALE),
    ('mail/', ('platform/', 'host/api/', 'db/', 'ledger/', 'mail/') + STALE),
    ('ui/', ('platform/', 'host/api/', 'db/', 'ledger/', 'mail/', 'ui/') + STALE),
    ('host/', ('platform/', 'host/', 'db/', 'ledger/', 'mail/', 'ui/')),
    ('hostsim/', ('platform/', 'host/api/', 'hostsim/')),
    ('tools/', None),
    ('bench/', None),
    ('fuzz/', None),
    ('tests/', None),
]

pliki = subprocess.run(['git', '-C', root, 'ls-files', '--cached', '--others', '--exclude-standard'],
                       capture_output=True, text=True, check=True).stdout.split()
pliki = [p for p in pliki if os.path.exists(os.path.join(root, p))]
naglowki = {p for p in pliki if p.endswith('.h')}
nazwy = {}
for p in naglowki:
    nazwy.setdefault(os.path.basename(p), []).append(p)

wzor = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
bledy = []
for p in sorted(pliki):
    if not p.endswith(('.h', '.cpp')):
        continue
    regula = next((dozwolone for prefiks, dozwolone in REGULY if p.startswith(prefiks)), None)
    with open(os.path.join(root, p), encoding='utf-8') as f:
        for nr, linia in enumerate(f, 1):
            m = wzor.match(linia)
            if not m:
                continue
            nazwa = m.group(2)
            if nazwa.endswith('.moc') or nazwa.startswith('moc_') or nazwa.startswith('ui_'):
                continue
            if nazwa in naglowki:
                cel = nazwa
            elif os.path.basename(nazwa) in nazwy and m.group(1) == '"':
                bledy.append(f'{p}:{nr}: "{nazwa}" is not written from the project root '
                             f'({" or ".join(nazwy[os.path.basename(nazwa)])})')
                continue
            else:
                continue  # a system or library header
            if regula is not None and not cel.startswith(regula):
                bledy.append(f'{p}:{nr}: {cel} runs against the layers ({p.split("/")[0]} may include '
                             f'{", ".join(regula)})')

for b in bledy:
    print(b)
if bledy:
    print(f'{len(bledy)} include(s) run the wrong way')
    sys.exit(1)
print('includes run one way')
