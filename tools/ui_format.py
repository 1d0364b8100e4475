#!/usr/bin/env python3
"""Schreibt .ui-Dateien so, wie Qt Designer sie schreibt: ein Element je Zeile, eine Leerstelle Einzug je Ebene.
Aufruf: tools/ui_format.py DATEI...          schreibt die Dateien neu
        tools/ui_format.py --pruefen DATEI...  nennt die abweichenden, Exit 1"""
import sys
import xml.etree.ElementTree as ET

KOPF = '<?xml version="1.0" encoding="UTF-8"?>\n'


def text(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def attribut(t):
    return text(t).replace('"', "&quot;")


def schreiben(element, tiefe, aus):
    einzug = " " * tiefe
    attribute = "".join(f' {k}="{attribut(v)}"' for k, v in element.attrib.items())
    kinder = list(element)
    if not kinder:
        inhalt = element.text or ""
        if inhalt:
            aus.append(f"{einzug}<{element.tag}{attribute}>{text(inhalt)}</{element.tag}>\n")
        else:
            aus.append(f"{einzug}<{element.tag}{attribute}/>\n")
        return
    if element.text and element.text.strip():
        raise ValueError(f"gemischter Inhalt in <{element.tag}>")
    aus.append(f"{einzug}<{element.tag}{attribute}>\n")
    for kind in kinder:
        schreiben(kind, tiefe + 1, aus)
    aus.append(f"{einzug}</{element.tag}>\n")


def formatiert(pfad):
    wurzel = ET.parse(pfad).getroot()
    aus = [KOPF]
    schreiben(wurzel, 0, aus)
    return "".join(aus)


def main(argumente):
    pruefen = argumente[:1] == ["--pruefen"]
    dateien = argumente[1:] if pruefen else argumente
    abweichend = []
    for pfad in dateien:
        neu = formatiert(pfad)
        with open(pfad, encoding="utf-8") as f:
            alt = f.read()
        if alt == neu:
            continue
        if pruefen:
            abweichend.append(pfad)
        else:
            with open(pfad, "w", encoding="utf-8") as f:
                f.write(neu)
    for pfad in abweichend:
        print(f"{pfad}: nicht im Format von Qt Designer (tools/ui_format.py {pfad})")
    return 1 if abweichend else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
