#!/usr/bin/env python3
"""Runs the layering check on one small tree of tests/struktura/przypadki and compares: the tree's
oczekiwane.txt lists the complaints the check must make (each line a beginning of one of them);
an empty list means the tree must pass. A tree with a CMakeLists.txt is configured first, and
its build folder is checked too.   sprawdz_przypadek.py CHECK TREE"""
import os
import subprocess
import sys
import tempfile

sprawdzenie, drzewo = sys.argv[1], sys.argv[2]
with open(f'{drzewo}/oczekiwane.txt', encoding='utf-8') as f:
    oczekiwane = [l.strip() for l in f if l.strip()]
budowa = tempfile.TemporaryDirectory()
polecenie = [sys.executable, sprawdzenie, drzewo]
if os.path.exists(os.path.join(drzewo, 'CMakeLists.txt')):
    # CMake answers a query of its file API that is there before it generates.
    os.makedirs(os.path.join(budowa.name, '.cmake', 'api', 'v1', 'query'))
    open(os.path.join(budowa.name, '.cmake', 'api', 'v1', 'query', 'codemodel-v2'), 'w').close()
    subprocess.run(['cmake', '-S', drzewo, '-B', budowa.name, '-G', 'Ninja'], check=True, capture_output=True)
    polecenie.append(budowa.name)
wynik = subprocess.run(polecenie, capture_output=True, text=True)
linie = wynik.stdout.splitlines()
bledy = []
if oczekiwane and wynik.returncode != 1:
    bledy.append(f'the check passed (status {wynik.returncode}), expected it to fail')
if not oczekiwane and wynik.returncode != 0:
    bledy.append(f'the check failed (status {wynik.returncode}) on a tree that keeps the layers')
for o in oczekiwane:
    if not any(l.startswith(o) for l in linie):
        bledy.append(f'no complaint beginning "{o}"')
if bledy:
    print('\n'.join(bledy))
    print('--- the check said:\n' + wynik.stdout + wynik.stderr)
    sys.exit(1)
print('as expected:\n' + wynik.stdout)
