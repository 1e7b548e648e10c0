#!/usr/bin/env python3
"""Reads the Windows module back with llvm-readobj, as Windows and the host will see it: a 64-bit
DLL that exports EntryPointFunc and nothing else, imports only Windows' own DLLs (the C and C++
runtimes are linked in), carries no link time stamp, and holds two resources: the plug-in
property list the host reads, and the version resource that File Properties shows, stating the
build's version (read by a reader of our own).

    check_windows_module.py Quenvarlith.aex VERSION
"""
import os
import re
import struct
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
    # A time stamp would make every link of one source differ from the last.
    stamp = re.search(r"^\s*TimeDateStamp: .*\((0x[0-9A-Fa-f]+)\)", headers, re.MULTILINE)
    expect(stamp is not None and int(stamp.group(1), 16) == 0,
           "no link time stamp (found %s)" % (stamp and stamp.group(1)))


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


def resources(listing):
    """[(type, name, language, data)] of llvm-readobj's listing of the resource tree."""
    found, path, data = [], {}, None
    for line in listing.splitlines():
        field = re.match(r"^\s*(Type|Name|Language): (.*?) \[$", line)
        if field:
            path[field.group(1)] = field.group(2)
        elif re.match(r"^\s*Data \($", line):
            data = b""
        elif data is not None and re.match(r"^\s*\)$", line):
            found.append((path.get("Type"), path.get("Name"), path.get("Language"), data))
            data = None
        elif data is not None:
            groups = re.match(r"^\s*[0-9A-F]{4,}: ([0-9A-F ]+?)\s*\|", line)
            if groups:
                data += bytes.fromhex(groups.group(1).replace(" ", ""))
    return found


def version_block(data, at=0):
    """(key, value, children, end) of one block of a version resource: a text value for a text
    block, the bytes for a binary one. ValueError where the block breaks the format."""
    if at + 6 > len(data):
        raise ValueError("a block runs past the resource")
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    if length < 6 or end > len(data):
        raise ValueError("a block's length runs past the resource")
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            raise ValueError("a key without its end")
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) // 4 * 4
    size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    children, child = [], (value_at + size + 3) // 4 * 4
    while child < end:
        block = version_block(data, child)
        children.append(block)
        child = (block[3] + 3) // 4 * 4
    return key, value, children, end


def check_version_resource(data, version):
    try:
        key, fixed, children, _ = version_block(data)
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    except (ValueError, struct.error, UnicodeDecodeError) as fault:
        expect(False, "the version resource can be read (%s)" % fault)
        return
    expect(key == "VS_VERSION_INFO" and signature == 0xFEEF04BD,
           "the version resource begins with its fixed part")
    numbers = [int(part) for part in version.split(".")] + [0]
    wanted = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
    expect((file_ms, file_ls) == wanted and (product_ms, product_ls) == wanted,
           "its file and product versions are %s.0" % version)
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key == "StringFileInfo":
            for table_key, _, entries, _ in tables:
                for name, value, _, _ in entries:
                    strings[(table_key, name)] = value
    table = "040904B0"  # English (United States), Unicode
    wanted_strings = {"FileVersion": version, "ProductVersion": version,
                      "ProductName": "Brunavelkin", "OriginalFilename": "Quenvarlith.aex"}
    for name, value in wanted_strings.items():
        expect(strings.get((table, name)) == value, "its %s is %r (found %r)"
               % (name, value, strings.get((table, name))))
    expect("MIT" in strings.get((table, "LegalCopyright"), ""),
           "its LegalCopyright names the MIT licence")


def check_resources(path, version):
    listing = llvm_tools.run("llvm-readobj", "--coff-resources", path)
    total = re.search(r"Total Number of Resources: (\d+)", listing)
    expect(total is not None and total.group(1) == "2", "exactly two resources")
    found = {kind: (name, language, data) for kind, name, language, data in resources(listing)}
    pipl = found.get("PIPL")
    expect(pipl is not None and pipl[:2] == ("(ID 16000)", "(ID 1033)"),
           "the property list is type PIPL, id 16000, language 1033 (found %s)"
           % (pipl and pipl[:2],))
    data = pipl[2] if pipl else b""
    expect(data == EXPECTED_PROPERTY_LIST,
           "its data is the %d-byte property list (found %d bytes%s)"
           % (len(EXPECTED_PROPERTY_LIST), len(data),
              "" if data == EXPECTED_PROPERTY_LIST else ": " + data.hex()))
    versions = [value for kind, value in found.items() if kind and kind.startswith("VERSION")]
    expect(len(versions) == 1 and versions[0][:2] == ("(ID 1)", "(ID 1033)"),
           "the version resource is id 1, language 1033 (found %s)"
           % [value[:2] for value in versions])
    if versions:
        check_version_resource(versions[0][2], version)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    path, version = sys.argv[1], sys.argv[2]
    expect(os.path.basename(path) == "Quenvarlith.aex", "named Quenvarlith.aex")
    check_headers(path)
    check_exports(path)
    check_imports(path)
    check_resources(path, version)
    finish("the Windows module")


if __name__ == "__main__":
    main()
