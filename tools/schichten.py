#!/usr/bin/env python3
"""Prüft den Include-Graphen der Subsysteme: kein Ordner bindet einen Ordner derselben oder einer höheren Schicht
ein, und keine Datei erreicht über ihre Includes sich selbst (Kopf und Quelltext einer Einheit zählen als eine).
Die Schichten stehen in docs/ARCHITEKTUR.md. Aufruf: tools/schichten.py [WURZEL]; Exit 1 bei einem Verstoß."""
import os
import re
import sys

# Von unten nach oben; ein Ordner darf nur Ordner tieferer Schichten einbinden.
SCHICHTEN = [
    ["common"],
    ["digitor", "platform"],
    ["transfers"],
    ["bankcodes", "exchange"],
    ["bankcheck"],
    ["stores", "printing"],
    ["app", "cli"],
]
RANG = {ordner: rang for rang, schicht in enumerate(SCHICHTEN) for ordner in schicht}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def einheit(pfad):
    return os.path.splitext(pfad)[0]


def main():
    wurzel = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    kanten = {}
    fehler = []
    for ordner in RANG:
        verzeichnis = os.path.join(wurzel, ordner)
        if not os.path.isdir(verzeichnis):
            continue
        for name in sorted(os.listdir(verzeichnis)):
            if not name.endswith((".h", ".cpp")):
                continue
            datei = f"{ordner}/{name}"
            with open(os.path.join(wurzel, datei), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for ziel in INCLUDE.findall(text):
                ziel_ordner = ziel.split("/", 1)[0] if "/" in ziel else None
                if ziel_ordner in RANG and ziel_ordner != ordner and RANG[ziel_ordner] >= RANG[ordner]:
                    fehler.append(f"{datei}: bindet {ziel} ein, aber {ziel_ordner} liegt nicht unter {ordner}")
                if ziel_ordner in RANG and os.path.exists(os.path.join(wurzel, ziel)):
                    if einheit(ziel) != einheit(datei):
                        kanten.setdefault(einheit(datei), set()).add(einheit(ziel))

    # Kreise: stark zusammenhängende Komponenten (Tarjan, iterativ).
    index, tief, stapel, auf_stapel, kreise = {}, {}, [], set(), []
    zaehler = 0
    for start in sorted(kanten):
        if start in index:
            continue
        arbeit = [(start, iter(sorted(kanten.get(start, ()))))]
        index[start] = tief[start] = zaehler
        zaehler += 1
        stapel.append(start)
        auf_stapel.add(start)
        while arbeit:
            knoten, nachfolger = arbeit[-1]
            weiter = False
            for n in nachfolger:
                if n not in index:
                    index[n] = tief[n] = zaehler
                    zaehler += 1
                    stapel.append(n)
                    auf_stapel.add(n)
                    arbeit.append((n, iter(sorted(kanten.get(n, ())))))
                    weiter = True
                    break
                if n in auf_stapel:
                    tief[knoten] = min(tief[knoten], index[n])
            if weiter:
                continue
            arbeit.pop()
            if arbeit:
                tief[arbeit[-1][0]] = min(tief[arbeit[-1][0]], tief[knoten])
            if tief[knoten] == index[knoten]:
                komponente = []
                while True:
                    n = stapel.pop()
                    auf_stapel.discard(n)
                    komponente.append(n)
                    if n == knoten:
                        break
                if len(komponente) > 1:
                    kreise.append(sorted(komponente))
    for kreis in kreise:
        fehler.append("Kreis im Include-Graphen: " + " -> ".join(kreis))

    for zeile in fehler:
        print(zeile)
    if fehler:
        print(f"{len(fehler)} Verstöße gegen die Schichten (docs/ARCHITEKTUR.md)")
        return 1
    print("Schichten und Include-Graph in Ordnung")
    return 0


if __name__ == "__main__":
    sys.exit(main())
