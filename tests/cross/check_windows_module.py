#!/usr/bin/env python3
"""Reads the Windows module back with llvm-readobj, as Windows and the host will see it: a 64-bit
DLL that exports EntryPointFunc and nothing else, imports only Windows' own DLLs (the C and C++
runtimes are linked in), and carries the plug-in property list as its only resource.

    check_windows_module.py Quenvarlith.aex
"""
import os
import re
import sys

import llvm_tools
from checks import expect, finish


# The property list the host reads, byte for byte: little-endian, four-character codes stored as
# integers, so their bytes stand reversed ("8BIM" as "MIB8").
EXPECTED_PROPERTY_LIST = (
    b"\x01\x00" b"\x00\x00\x00\x00" b"\x05\x00\x00\x00"  # leading word, version 0, 5 properties
    + b"MIB8" b"dnik" b"\x00\x00\x00\x00" b"\x04\x00\x00\x00" b"xgEA"
    + b"MIB8" b"eman" b"\x00\x00\x00\x00" b"\x0c\x00\x00\x00" b"\x0bBrunavelkin"
    + b"MIB8" b"gtac" b"\x00\x00\x00\x00" b"\x10\x00\x00\x00" b"\x0eGeneral Plugin\x00"
    + b"MIB8" b"srev" b"\x00\x00\x00\x00" b"\x04\x00\x00\x00" b"\x00\x00\x01\x00"
    + b"MIB8" b"4668" b"\x00\x00\x00\x00" b"\x10\x00\x00\x00" b"EntryPointFunc\x00\x00"
)

# DLLs that come with every Windows the host runs on.
WINDOWS_SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "user32.dll", "advapi32.dll"}

def check_headers(path):
    headers = llvm_tools.run("llvm-readobj", "--file-headers", path)
    expect("IMAGE_FILE_MACHINE_AMD64" in headers, "x86-64 code")
    expect("IMAGE_FILE_DLL " in headers, "a DLL")


def check_exports(path):
    exports = llvm_tools.run("llvm-readobj", "--coff-exports", path)
    names = re.findall(r"^\s*Name: (.*)$", exports, re.MULTILINE)
    count = exports.count("Export {")
    expect(names == ["EntryPointFunc"] and count == 1,
           "exports EntryPointFunc and nothing else (found %d: %s)" % (count, ", ".join(names)))


def check_imports(path):
    imports = llvm_tools.run("llvm-readobj", "--coff-imports", path)
    dlls = re.findall(r"^\s*(?:Delay)?Import \{\s*\n\s*Name: (.*)$", imports, re.MULTILINE)
    foreign = [dll for dll in dlls if dll.lower() not in WINDOWS_SYSTEM_DLLS]
    expect(dlls and not foreign,
           "imports only Windows' own DLLs (%s)" % ", ".join(dlls)
           + ("; not Windows' own: " + ", ".join(foreign) if foreign else ""))


def check_resources(path):
    listing = llvm_tools.run("llvm-readobj", "--coff-resources", path)
    total = re.search(r"Total Number of Resources: (\d+)", listing)
    expect(total is not None and total.group(1) == "1", "exactly one resource")
    kind = re.search(r"^\s*Type: (.*?) \[", listing, re.MULTILINE)
    name = re.search(r"^\s*Name: (.*?) \[", listing, re.MULTILINE)
    language = re.search(r"^\s*Language: (.*?) \[", listing, re.MULTILINE)
    found = tuple(m.group(1) if m else None for m in (kind, name, language))
    expect(found == ("PIPL", "(ID 16000)", "(ID 1033)"),
           "the resource is type PIPL, id 16000, language 1033 (found %s, %s, %s)" % found)
    data = b""
    for groups in re.findall(r"^\s*[0-9A-F]{4,}: ([0-9A-F ]+?)\s*\|", listing, re.MULTILINE):
        data += bytes.fromhex(groups.replace(" ", ""))
    expect(data == EXPECTED_PROPERTY_LIST,
           "its data is the %d-byte property list (found %d bytes%s)"
           % (len(EXPECTED_PROPERTY_LIST), len(data),
              "" if data == EXPECTED_PROPERTY_LIST else ": " + data.hex()))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    expect(os.path.basename(path) == "Quenvarlith.aex", "named Quenvarlith.aex")
    check_headers(path)
    check_exports(path)
    check_imports(path)
    check_resources(path)
    finish("the Windows module")


if __name__ == "__main__":
    main()
