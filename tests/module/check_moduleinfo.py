#!/usr/bin/python3
"""Checks a MODULEINFO compound file with an independent reader (python3-olefile):
its storages and streams, and what the recipes say.

   check_moduleinfo.py moduleinfo.bin"""

import io
import sys

import olefile

TREE = [["$Recipe"], ["$Staff01040013"], ["$Staff01040013", "$Recipe"], ["F-ZOR"],
        ["F-ZOR", "$Recipe"], ["F-ZOR", "$Staff01040011"], ["F-ZOR", "$Staff01040011", "$Recipe"]]
COMMENTS = "Sustituye a la rutina que muestra los mensajes"
MODULE_RECIPE = ["Name=M-ZOR", "Form=F-ZOR", "FormClass={D4FF0A84-406F-4354-8121-29CD4E462A04}",
                 "Version=2026.4.22", "Description=" + COMMENTS]
CONTROLS = ["IMAGEN1", "CmShape1", "TEXTO2", "TEXTO3", "BT1", "BT2", "BT3", "TEXTO1", "TIMER",
            "TEXTO5", "TEXTO4", "CHECK1"]


def problems(data):
    """Every way the bytes differ from the expected MODULEINFO, as messages."""
    if not olefile.isOleFile(io.BytesIO(data)):
        return ["not a compound file"]
    ole = olefile.OleFileIO(io.BytesIO(data))
    found = []
    tree = sorted(ole.listdir(streams=True, storages=True))
    if tree != sorted(TREE):
        found.append("storages and streams: %s" % tree)
    module = ole.openstream("$Recipe").read().decode("cp1252") if ole.exists("$Recipe") else ""
    found += ["module recipe lacks " + n for n in MODULE_RECIPE if n not in module.split("\r\n")]
    if ole.exists("F-ZOR/$Recipe"):
        form = ole.openstream("F-ZOR/$Recipe").read().decode("cp1252")
        if "[F-ZOR]" not in form or "Geometry=540,268,363,152" not in form:
            found.append("form recipe does not describe F-ZOR")
    if ole.exists("F-ZOR/$Staff01040011/$Recipe"):
        staff = ole.openstream("F-ZOR/$Staff01040011/$Recipe").read().decode("cp1252")
        found += ["control recipe lacks " + c for c in CONTROLS if "[%s]" % c not in staff]
    return found


if __name__ == "__main__":
    found = problems(open(sys.argv[1], "rb").read())
    for p in found:
        print("FAIL", p)
    sys.exit(len(found))
