#!/usr/bin/python3
"""Checks the export table and the resources of a built M-ZOR.dll.

   check_module_dll.py OBJDUMP M-ZOR.dll

The export table is read with the cross objdump, the resources from the file's own
resource directory; MODULEINFO is opened with python3-olefile. Prints one line
per failed check and exits with their number."""

import os
import re
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_moduleinfo  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


EXPORTS = [(1, "CfDllGetClassObjectByName"), (2, "DllCanUnloadNow"), (3, "DllGetClassObject"),
           (4, "DllRegisterServer"), (5, "DllUnregisterServer"), (6, "F-ZOR")]

VERSION_STRINGS = {
    "Comments": check_moduleinfo.COMMENTS,
    "FileVersion": "2026.4.22",
    "InternalName": "M-ZOR",
    "OLESelfRegister": "",
    "OriginalFilename": "M-ZOR.dll",
    "ProductVersion": "2026.4.22",
}


def exports(objdump, dll):
    text = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    base = int(re.search(r"Ordinal Base (\d+)", text).group(1))
    table = text[text.index("[Ordinal/Name Pointer] Table"):]
    names = re.findall(r"\[\s*(\d+)\]\s+(\S+)", table.split("\n\n")[0])
    return [(int(i) + base, n) for i, n in names]


def read_id(data, at):
    """A zero-ended UTF-16 key and the offset after it."""
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(dll):
    """Every resource of the PE file as (type, name) -> (language, bytes), read from
    its resource directory (three levels: type, name, language)."""
    data = open(dll, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (96 if magic == 0x10B else 112)
    rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
    table = pe + 24 + optional_size
    base = delta = None
    for i in range(sections):
        va, raw_size, raw = struct.unpack_from("<III", data, table + 40 * i + 12)
        if va <= rsrc_rva < va + raw_size:
            base, delta = raw + (rsrc_rva - va), va - raw
    found = {}
    if rsrc_rva == 0 or base is None:
        return found

    def name_of(entry_name):
        if entry_name & 0x80000000:
            at = base + (entry_name & 0x7FFFFFFF)
            length = struct.unpack_from("<H", data, at)[0]
            return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return entry_name

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, base + offset + 12)
        for k in range(named + numbered):
            yield struct.unpack_from("<II", data, base + offset + 16 + 8 * k)

    for kind, to_names in entries(0):
        for name, to_languages in entries(to_names & 0x7FFFFFFF):
            for language, to_data in entries(to_languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + to_data)
                found[(name_of(kind), name_of(name))] = (language, data[rva - delta:rva - delta + size])
    return found


def version_strings(block):
    """Key/value pairs of a VS_VERSIONINFO, walking its nested blocks."""
    pairs = {}

    def walk(at, end):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            if length == 0:
                break
            key, p = read_id(block, at + 6)
            p = (p + 3) & ~3
            if kind == 1 and value_length >= 0:
                value = block[p:p + 2 * value_length].decode("utf-16-le").rstrip("\0")
                pairs[key] = value
                child = (p + 2 * value_length + 3) & ~3
            else:
                child = (p + value_length + 3) & ~3
            walk(child, at + length)
            at = (at + length + 3) & ~3

    walk(0, len(block))
    return pairs


def main():
    objdump, dll = sys.argv[1:3]
    check(exports(objdump, dll) == EXPORTS, "export table: %s" % exports(objdump, dll))

    res = resources(dll)
    check(res.get(("RCS", 1), (None, b""))[1] == b"\x02\x00", "RCS 1 holds the 16-bit value 2")
    check(("TYPELIB", 1) in res and res[("TYPELIB", 1)][1][:4] == b"MSFT", "TYPELIB 1 is a type library")

    group = res.get((14, "WIN"))
    check(group is not None and group[0] == 1033, "icon group WIN, language 1033")
    if group:
        reserved, kind, count = struct.unpack_from("<HHH", group[1], 0)
        width, height, _, _, planes, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group[1], 6)
        check(count == 1 and (width, height, bits) == (48, 48, 32), "one icon, 48 by 48, 32 bits")
        icon = res.get((3, icon_id), (None, b"\0" * 40))[1]
        w, h, _, b = struct.unpack_from("<iiHH", icon, 4)
        check((w, h, b) == (48, 96, 32), "the icon image is 48 by 48 at 32 bits")

    version = res.get((16, 1))
    check(version is not None and version[0] == 1033, "version block 1, language 1033")
    if version:
        block = version[1]
        fixed = block.index(struct.pack("<I", 0xFEEF04BD))
        fields = struct.unpack_from("<13I", block, fixed)
        file_version = (fields[2] >> 16, fields[2] & 0xFFFF, fields[3] >> 16, fields[3] & 0xFFFF)
        product_version = (fields[4] >> 16, fields[4] & 0xFFFF, fields[5] >> 16, fields[5] & 0xFFFF)
        check(file_version == (2026, 4, 0, 22) and product_version == (2026, 4, 0, 22),
              "FILEVERSION and PRODUCTVERSION 2026, 4, 0, 22")
        check(fields[8] == 0x4 and fields[9] == 0x2, "32-bit Windows, dynamic-link library")
        strings = version_strings(block)
        for key, value in VERSION_STRINGS.items():
            check(strings.get(key) == value, "version string %s = %r (found %r)" % (key, value, strings.get(key)))
        check("040904B0" in strings or b"0\x004\x000\x009\x000\x004\x00B\x000\x00" in block,
              "string table 040904B0")
        check(struct.pack("<HH", 0x0409, 1200) in block, "translation 0x0409, code page 1200")

    info = res.get(("MODULEINFO", 1))
    check(info is not None, "MODULEINFO 1 present")
    for problem in check_moduleinfo.problems(info[1] if info else b""):
        check(False, "MODULEINFO: " + problem)

    print("%s: %d failure(s)" % (dll, len(failures)))
    return len(failures)


if __name__ == "__main__":
    sys.exit(main())
