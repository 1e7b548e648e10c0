#!/usr/bin/env python3
"""The plug-in property list through which the host finds the module, and its two encodings.

The host reads the list before it loads any code: on Windows as a "PIPL" resource inside the module
(little-endian, see Quenvarlith.rc), on macOS as a PiPL resource in the bundle's resource file
(big-endian, Contents/Resources/Quenvarlith.rsrc). Both are written from the one table below, so
the two platforms can never disagree about what the plug-in is.

    plugin_property_list.py --windows Quenvarlith.pipl --macos Quenvarlith.rsrc
"""
import argparse
import struct

VENDOR = "8BIM"
ENTRY_POINT = "EntryPointFunc"

# (key, kind of data, value). "entry" stands for the entry-point properties, one per code type the
# platform's build carries.
PROPERTIES = [
    ("kind", "code", "AEgx"),  # a general plug-in
    ("name", "pstring", "Brunavelkin"),  # the name the host shows
    ("catg", "pstring", "General Plugin"),
    ("vers", "u32", 0x00010000),
    ("entry", "cstring", ENTRY_POINT),
]

# Windows x86-64 code; macOS x86-64 and arm64 code (the bundle is universal).
WINDOWS_ENTRY_KEYS = ["8664"]
MACOS_ENTRY_KEYS = ["mi64", "ma64"]

RESOURCE_TYPE = "PiPL"
RESOURCE_ID = 16000


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def pascal(text):
    raw = text.encode("ascii")
    if len(raw) > 255:
        raise ValueError("too long for a length-prefixed string: " + text)
    return bytes([len(raw)]) + raw


def expand(entry_keys):
    """The table with the entry placeholder replaced by the platform's entry-point keys."""
    rows = []
    for key, kind, value in PROPERTIES:
        if key == "entry":
            rows += [(entry_key, kind, value) for entry_key in entry_keys]
        else:
            rows.append((key, kind, value))
    return rows


def windows_list():
    """Little-endian; codes stored as integers (so their bytes stand reversed); a leading word 1;
    lengths already padded to 4; the entry point a zero-terminated string."""
    out = struct.pack("<HII", 1, 0, len(expand(WINDOWS_ENTRY_KEYS)))
    for key, kind, value in expand(WINDOWS_ENTRY_KEYS):
        if kind == "code":
            data = value.encode("ascii")[::-1]
        elif kind == "pstring":
            data = pascal(value)
        elif kind == "u32":
            data = struct.pack("<I", value)
        else:
            data = value.encode("ascii") + b"\0"
        data = pad4(data)
        out += VENDOR.encode("ascii")[::-1] + key.encode("ascii")[::-1]
        out += struct.pack("<iI", 0, len(data)) + data
    return out


def macos_list():
    """Big-endian; codes in their natural byte order; no leading word; each length the unpadded
    one, the data then padded to 4; every string, the entry points too, length-prefixed."""
    rows = expand(MACOS_ENTRY_KEYS)
    out = struct.pack(">II", 0, len(rows))
    for key, kind, value in rows:
        if kind == "code":
            data = value.encode("ascii")
        elif kind == "u32":
            data = struct.pack(">I", value)
        else:
            data = pascal(value)
        out += VENDOR.encode("ascii") + key.encode("ascii")
        out += struct.pack(">iI", 0, len(data)) + pad4(data)
    return out


def resource_file(resource_type, resource_id, data):
    """A classic resource file (the data fork form) holding one unnamed resource."""
    header_length = 256
    data_section = struct.pack(">I", len(data)) + data
    type_list = struct.pack(">H4sHH", 0, resource_type.encode("ascii"), 0, 2 + 8)
    reference = struct.pack(">hHB3sI", resource_id, 0xFFFF, 0, (0).to_bytes(3, "big"), 0)
    type_list_offset = 28
    name_list_offset = type_list_offset + len(type_list) + len(reference)
    resource_map = b"\0" * 16 + struct.pack(">IHHHH", 0, 0, 0, type_list_offset, name_list_offset)
    resource_map += type_list + reference
    map_offset = header_length + len(data_section)
    header = struct.pack(">IIII", header_length, map_offset, len(data_section), len(resource_map))
    return header.ljust(header_length, b"\0") + data_section + resource_map


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows", help="write the Windows resource data here")
    parser.add_argument("--macos", help="write the macOS resource file here")
    args = parser.parse_args()
    if args.windows:
        write(args.windows, windows_list())
    if args.macos:
        write(args.macos, resource_file(RESOURCE_TYPE, RESOURCE_ID, macos_list()))


if __name__ == "__main__":
    main()
