#!/usr/bin/env python3
"""Opens the two packages as a user's unzip tool would and compares them with the builds: the
plug-in files byte for byte, the macOS executable still executable, the install text filled in,
and the version in the package names the version the bundle states.

    check_packages.py WINDOWS_ZIP MACOS_ZIP Quenvarlith.aex Quenvarlith.plugin
"""
import os
import plistlib
import re
import sys
import zipfile
from checks import expect, finish


def build_files(path):
    """{name in the package: path} for a built file or folder, as the package should hold it."""
    if os.path.isfile(path):
        return {os.path.basename(path): path}
    parent = os.path.dirname(os.path.normpath(path))
    return {os.path.relpath(os.path.join(folder, name), parent): os.path.join(folder, name)
            for folder, _, names in os.walk(path) for name in names}


def check_package(package, built, version, line_end):
    with zipfile.ZipFile(package) as archive:
        entries = {info.filename: info for info in archive.infolist() if not info.is_dir()}
        wanted = build_files(built)
        expect(sorted(entries) == sorted(list(wanted) + ["INSTALL.txt"]),
               "%s holds %s and INSTALL.txt (found %s)"
               % (os.path.basename(package), ", ".join(sorted(wanted)), ", ".join(sorted(entries))))
        for name, path in wanted.items():
            if name not in entries:
                continue
            with open(path, "rb") as source:
                expect(archive.read(name) == source.read(), name + " is the built file")
            if os.access(path, os.X_OK):
                expect(entries[name].external_attr >> 16 & 0o111 != 0, name + " stays executable")
        if "INSTALL.txt" in entries:
            text = archive.read("INSTALL.txt").decode("utf-8")
            lines = text.split("\n")[:-1]
            expect(version in text and "@" not in text and
                   all(line.endswith("\r") == (line_end == "\r\n") for line in lines),
                   "INSTALL.txt names version %s, with %s line ends"
                   % (version, "Windows" if line_end == "\r\n" else "Unix"))


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    windows_zip, macos_zip, module, bundle = sys.argv[1:]
    with open(os.path.join(bundle, "Contents/Info.plist"), "rb") as source:
        version = plistlib.load(source)["CFBundleShortVersionString"]
    expect(re.fullmatch(r"Quenvarlith-%s-windows-x64\.zip" % re.escape(version),
                        os.path.basename(windows_zip)) is not None,
           "the Windows package is named for version %s" % version)
    expect(re.fullmatch(r"Quenvarlith-%s-macos-universal\.zip" % re.escape(version),
                        os.path.basename(macos_zip)) is not None,
           "the macOS package is named for version %s" % version)
    check_package(windows_zip, module, version, "\r\n")
    check_package(macos_zip, bundle, version, "\n")
    finish("the packages")


if __name__ == "__main__":
    main()
