#!/usr/bin/env python3
"""Reads the macOS plug-in bundle back as macOS and the host will see it: the bundle's files, its
Info.plist (through Python's plist parser), both slices of the universal executable (through the
LLVM tools: architecture, kind, minimum system, libraries, exports, signature; through readers of
our own: that the unwind data describes only the code) and the property list in the resource file
(through a reader of our own, apart from the tool that writes it).

    check_macos_bundle.py Quenvarlith.plugin VERSION
"""
import os
import plistlib
import re
import struct
import sys
import tempfile

import code_signature
import llvm_tools
import macho_file
import resource_file
import unwind_ranges
from checks import expect, finish


NAME = "Quenvarlith"
ARCHITECTURES = ["x86_64", "arm64"]
MINIMUM_MACOS = "11.0"
SYSTEM_LIBRARIES = {"/usr/lib/libSystem.B.dylib", "/usr/lib/libc++abi.dylib"}

# (vendor, key, id, data): the property list the host reads, big-endian, strings length-prefixed,
# an entry point for each architecture the executable holds.
EXPECTED_PROPERTIES = [
    ("8BIM", "kind", 0, b"AEgx"),
    ("8BIM", "name", 0, b"\x0bBrunavelkin"),
    ("8BIM", "catg", 0, b"\x0eGeneral Plugin"),
    ("8BIM", "vers", 0, b"\x00\x01\x00\x00"),
    ("8BIM", "mi64", 0, b"\x0eEntryPointFunc"),
    ("8BIM", "ma64", 0, b"\x0eEntryPointFunc"),
]

def check_files(bundle):
    found = sorted(os.path.relpath(os.path.join(folder, name), bundle)
                   for folder, _, names in os.walk(bundle) for name in names)
    wanted = sorted(["Contents/Info.plist", "Contents/PkgInfo", "Contents/MacOS/" + NAME,
                     "Contents/Resources/" + NAME + ".rsrc"])
    expect(found == wanted, "the bundle holds exactly " + ", ".join(wanted)
           + ("" if found == wanted else " (found " + ", ".join(found) + ")"))
    executable = os.path.join(bundle, "Contents/MacOS", NAME)
    expect(os.access(executable, os.X_OK), "the executable may be run")


def check_info_plist(bundle, version):
    with open(os.path.join(bundle, "Contents/Info.plist"), "rb") as source:
        info = plistlib.load(source)
    wanted = {
        "CFBundleExecutable": NAME,
        "CFBundleInfoDictionaryVersion": "6.0",
        "CFBundleName": NAME,
        "CFBundlePackageType": "AEgx",
        "CFBundleSignature": "FXTC",
        "CFBundleShortVersionString": version,
        "CFBundleVersion": version,
        "LSMinimumSystemVersion": MINIMUM_MACOS,
    }
    for key, value in wanted.items():
        expect(info.get(key) == value, "Info.plist %s is %r (found %r)" % (key, value, info.get(key)))
    identifier = info.get("CFBundleIdentifier", "")
    expect(re.fullmatch(r"[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+", identifier) is not None,
           "Info.plist CFBundleIdentifier is a reverse-DNS name (found %r)" % identifier)
    with open(os.path.join(bundle, "Contents/PkgInfo"), "rb") as source:
        package_info = source.read()
    expect(package_info == b"AEgxFXTC", "PkgInfo is AEgxFXTC (found %r)" % package_info)


def load_commands(headers):
    """The load commands of llvm-objdump's listing, each a dict of its fields."""
    commands = []
    for block in re.split(r"^Load command \d+$", headers, flags=re.MULTILINE)[1:]:
        fields = {}
        for line in block.strip().splitlines():
            key, _, value = line.strip().partition(" ")
            fields.setdefault(key, value.strip())
        commands.append(fields)
    return commands


def check_slice(executable, arch, work):
    headers = llvm_tools.run("llvm-objdump", "--macho", "--private-headers", "--arch=" + arch,
                             executable)
    expect(re.search(r"^MH_MAGIC_64\s+\S+\s+\S+\s+\S+\s+BUNDLE\s", headers, re.MULTILINE)
           is not None, arch + ": a loadable bundle")
    commands = load_commands(headers)
    builds = [c for c in commands if c.get("cmd") == "LC_BUILD_VERSION"]
    found = [(c.get("platform"), c.get("minos")) for c in builds]
    expect(found == [("macos", MINIMUM_MACOS)],
           "%s: built for macOS %s and later (found %s)" % (arch, MINIMUM_MACOS, found))
    libraries = [c.get("name", "").split(" (offset")[0] for c in commands
                 if c.get("cmd") in ("LC_LOAD_DYLIB", "LC_LOAD_WEAK_DYLIB", "LC_REEXPORT_DYLIB")]
    expect(libraries and set(libraries) <= SYSTEM_LIBRARIES,
           "%s: links only the system's libraries (%s)" % (arch, ", ".join(libraries)))

    defined = llvm_tools.run("llvm-nm", "--extern-only", "--defined-only", "--arch=" + arch,
                             executable)
    symbols = [line.split()[-1] for line in defined.splitlines()
               if line.strip() and not line.endswith(":")]
    trie = llvm_tools.run("llvm-objdump", "--macho", "--exports-trie", "--arch=" + arch, executable)
    exported = re.findall(r"^0x[0-9A-F]+\s+(\S+)", trie, re.MULTILINE)
    expect(symbols == ["_EntryPointFunc"] and exported == ["_EntryPointFunc"],
           "%s: exports _EntryPointFunc and nothing else (symbols %s, export trie %s)"
           % (arch, symbols, exported))

    signatures = [c for c in commands if c.get("cmd") == "LC_CODE_SIGNATURE"]
    if not signatures:
        expect(False, arch + ": carries a code signature")
        return
    thin = os.path.join(work, arch)
    llvm_tools.run("llvm-lipo", executable, "-thin", arch, "-output", thin)
    with open(thin, "rb") as source:
        image = source.read()
    try:
        identifier = code_signature.verify_adhoc(image, int(signatures[0]["dataoff"]),
                                                 int(signatures[0]["datasize"]))
        expect(True, "%s: carries a valid ad-hoc code signature (identifier %s)"
               % (arch, identifier))
    except ValueError as fault:
        expect(False, "%s: carries a valid ad-hoc code signature (%s)" % (arch, fault))


def check_unwind_data(slice_):
    """Every range an unwinder may look an address up in lies inside __text."""
    try:
        summary, faults = unwind_ranges.outside_text(slice_)
    except ValueError as fault:
        expect(False, "%s: the unwind data can be read (%s)" % (slice_.arch, fault))
        return
    expect(not faults, "%s: every unwind range lies inside __text (%s)%s"
           % (slice_.arch, summary, "".join("\n        outside: " + f for f in faults)))


def check_executable(bundle):
    executable = os.path.join(bundle, "Contents/MacOS", NAME)
    archs = llvm_tools.run("llvm-lipo", "-archs", executable).split()
    expect(sorted(archs) == sorted(ARCHITECTURES),
           "one universal executable for %s (found %s)" % (", ".join(ARCHITECTURES), archs))
    with tempfile.TemporaryDirectory() as work:
        for arch in ARCHITECTURES:
            check_slice(executable, arch, work)
    with open(executable, "rb") as source:
        for slice_ in macho_file.slices(source.read()):
            check_unwind_data(slice_)


def read_property_list(data):
    """[(vendor, key, id, data)]; ValueError where the list breaks its form."""
    version, count = struct.unpack_from(">II", data, 0)
    if version != 0:
        raise ValueError("version %d, not 0" % version)
    at, properties = 8, []
    for _ in range(count):
        vendor, key, property_id, length = struct.unpack_from(">4s4siI", data, at)
        at += 16
        padded = (length + 3) // 4 * 4
        if at + padded > len(data) or data[at + length:at + padded].strip(b"\0"):
            raise ValueError("property %s is not padded with zeros to 4 bytes" % key)
        properties.append((vendor.decode("ascii"), key.decode("ascii"), property_id,
                           data[at:at + length]))
        at += padded
    if at != len(data):
        raise ValueError("%d bytes after the last property" % (len(data) - at))
    return properties


def check_property_list(bundle):
    with open(os.path.join(bundle, "Contents/Resources", NAME + ".rsrc"), "rb") as source:
        data = source.read()
    try:
        resources = resource_file.read_resources(data)
        properties = read_property_list(resources[("PiPL", 16000)])
    except (ValueError, KeyError, struct.error) as fault:
        expect(False, "the resource file holds a PiPL resource with id 16000 (%r)" % fault)
        return
    expect(list(resources) == [("PiPL", 16000)],
           "the resource file holds the property list alone (found %s)" % list(resources))
    expect(properties == EXPECTED_PROPERTIES,
           "the property list names kind, name, category, version and both entry points"
           + ("" if properties == EXPECTED_PROPERTIES else " (found %s)" % properties))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    bundle, version = sys.argv[1], sys.argv[2]
    expect(os.path.basename(os.path.normpath(bundle)) == NAME + ".plugin",
           "the bundle is named " + NAME + ".plugin")
    check_files(bundle)
    check_info_plist(bundle, version)
    check_executable(bundle)
    check_property_list(bundle)
    finish("the macOS bundle")


if __name__ == "__main__":
    main()
