#!/usr/bin/env python3
"""Opens the two packages as a user's unzip tool would and compares them with the builds and the
source: the plug-in files byte for byte, the macOS executable still executable, the install text
and the licence filled in with the platform's line ends, the changelog and the user guide with
every picture it shows as they stand in the source, every link of those pages reaching a file in
the package, and the version in the package names the version the bundle states. The papers read
on their own: every file or folder they name is in the package, or is named as living in the
plug-in's source; where one names both the plug-in's display name and its file, one paragraph
holds both; the changelog puts its users' sections first and the build's internals under a heading
for contributors.

    check_packages.py WINDOWS_ZIP MACOS_ZIP Quenvarlith.aex Quenvarlith.plugin
"""
import os
import plistlib
import posixpath
import re
import sys
import zipfile
from checks import expect, finish

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GUIDE = "docs/using.md"
# The papers that stand in the package as they stand in the source.
PAGES = ["CHANGELOG.md", GUIDE]
# What the papers may name that is not a file of the package: the plug-in's file on the other
# platform, and the packages themselves.
ELSEWHERE = re.compile(r"Quenvarlith\.(aex|plugin)$|Quenvarlith-[\w.-]+\.zip$")
# A name of a file or folder in a paper: a path below one of the source's folders, a file name
# with an extension, or the README.
SOURCE_FOLDERS = ("bench", "build", "cmake", "dist", "docs", "examples", "hostapi", "hostsim",
                  "resources", "script", "scripts", "shell", "tests")
EXTENSIONS = "aex|cpp|h|js|json|jsx|md|plist|plugin|png|py|rsrc|svg|tbd|txt|zip"
FILE_NAME = re.compile(r"(?<![\w/\\.-])((?:%s)[/\\][\w./\\*-]*|[\w-]+(?:\.[\w-]+)*\.(?:%s)\b|README\b)"
                       % ("|".join(SOURCE_FOLDERS), EXTENSIONS))
SOURCE_WORD = re.compile(r"\bsource\b")
DISPLAY_NAME = "Brunavelkin"
PLUGIN_FILES = ("Quenvarlith.aex", "Quenvarlith.plugin")


def build_files(path):
    """{name in the package: path} for a built file or folder, as the package should hold it."""
    if os.path.isfile(path):
        return {os.path.basename(path): path}
    parent = os.path.dirname(os.path.normpath(path))
    return {os.path.relpath(os.path.join(folder, name), parent): os.path.join(folder, name)
            for folder, _, names in os.walk(path) for name in names}


def links(page):
    """The relative targets of a page's links and pictures (no addresses, no anchors alone)."""
    found = re.findall(r"\]\(([^)\s]+)\)", page) + re.findall(r'\ssrc="([^"]+)"', page)
    return sorted({target.split("#")[0] for target in found
                   if not re.match(r"[a-z]+:", target) and not target.startswith("#")})


def source_files():
    """{name in the package: path in the source} of the papers copied as they are."""
    files = {name: os.path.join(SOURCE, name) for name in PAGES}
    with open(os.path.join(SOURCE, GUIDE), encoding="utf-8") as page:
        for target in links(page.read()):
            name = posixpath.normpath(posixpath.join(posixpath.dirname(GUIDE), target))
            files[name] = os.path.join(SOURCE, name)
    return files


def paragraphs(page):
    """A page's paragraphs, whitespace made single spaces, without its code: fenced blocks and
    indented lines (commands and folders to type)."""
    page = re.sub(r"^```.*?^```", "", page, flags=re.M | re.S)
    page = re.sub(r"^ {4,}\S.*$", "", page, flags=re.M)
    return [" ".join(part.split()) for part in re.split(r"\n\s*\n", page) if part.strip()]


def reaches(name, page_name, entries):
    """Whether a name a page gives is a file or folder of the package, from the page's folder
    or from the top, or is named as living elsewhere."""
    name = name.replace("\\", "/").rstrip("/.")
    if ELSEWHERE.search(name):
        return True
    for base in (posixpath.dirname(page_name), ""):
        full = posixpath.normpath(posixpath.join(base, name))
        if any(entry == full or entry.startswith(full + "/") or entry.endswith("/" + full)
               for entry in entries):
            return True
    return False


def check_papers_stand_alone(package, entries, pages):
    """pages: {name in the package: text}."""
    for name, page in sorted(pages.items()):
        parts = paragraphs(page)
        outside = []
        for i, part in enumerate(parts):
            # A paragraph, or the one that leads into it (ending in a colon), says that the file
            # lives in the source.
            in_source = bool(SOURCE_WORD.search(part) or (
                i > 0 and parts[i - 1].endswith(":") and SOURCE_WORD.search(parts[i - 1])))
            outside += [found for found in FILE_NAME.findall(part)
                        if not reaches(found, name, entries) and not in_source]
        expect(not outside, "%s of %s names only files of the package or of the source%s"
               % (name, os.path.basename(package),
                  " (not: " + ", ".join(sorted(set(outside))) + ")" if outside else ""))
        if DISPLAY_NAME in page and any(file in page for file in PLUGIN_FILES):
            expect(any(DISPLAY_NAME in part and any(file in part for file in PLUGIN_FILES)
                       for part in parts),
                   "%s of %s explains in one paragraph that %s and the plug-in's file are one"
                   % (name, os.path.basename(package), DISPLAY_NAME))
    changelog = pages.get("CHANGELOG.md", "")
    versions = re.search(r"^## \S+ \(", changelog, re.M)
    contributors = re.search(r"^## For contributors", changelog, re.M)
    expect(versions and contributors and versions.start() < contributors.start(),
           "CHANGELOG.md of %s tells users' changes first and the build's under a heading "
           "for contributors" % os.path.basename(package))


def with_line_ends(text, line_end):
    return "".join(line + line_end for line in text.split("\n")[:-1])


def check_package(package, built, version, line_end):
    with zipfile.ZipFile(package) as archive:
        entries = {info.filename: info for info in archive.infolist() if not info.is_dir()}
        wanted = build_files(built)
        copied = source_files()
        filled = ["INSTALL.txt", "LICENSE.txt"]
        expected = sorted(list(wanted) + list(copied) + filled)
        missing = [name for name in expected if name not in entries]
        extra = [name for name in entries if name not in expected]
        expect(not missing and not extra,
               "%s holds the plug-in and its papers%s%s"
               % (os.path.basename(package), "; missing: " + ", ".join(missing) if missing else "",
                  "; extra: " + ", ".join(extra) if extra else ""))
        for name, path in list(wanted.items()) + list(copied.items()):
            if name not in entries:
                continue
            with open(path, "rb") as source:
                expect(archive.read(name) == source.read(), name + " is the file it was made from")
            if os.access(path, os.X_OK) and name in wanted:
                expect(entries[name].external_attr >> 16 & 0o111 != 0, name + " stays executable")
        ends = "Windows" if line_end == "\r\n" else "Unix"
        if "INSTALL.txt" in entries:
            text = archive.read("INSTALL.txt").decode("utf-8")
            lines = text.split("\n")[:-1]
            expect(version in text and "@" not in text and
                   all(line.endswith("\r") == (line_end == "\r\n") for line in lines),
                   "INSTALL.txt names version %s, with %s line ends" % (version, ends))
        if "LICENSE.txt" in entries:
            with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as source:
                licence = with_line_ends(source.read(), line_end)
            expect(archive.read("LICENSE.txt").decode("utf-8") == licence,
                   "LICENSE.txt is the licence, with %s line ends" % ends)
        check_papers_stand_alone(package, entries, {
            name: archive.read(name).decode("utf-8").replace("\r\n", "\n")
            for name in PAGES + ["INSTALL.txt"] if name in entries})
        for name in PAGES:
            if name not in entries:
                continue
            page = archive.read(name).decode("utf-8")
            unreached = [target for target in links(page)
                         if posixpath.normpath(posixpath.join(posixpath.dirname(name), target))
                         not in entries]
            expect(not unreached, "every link of %s reaches a file in the package%s"
                   % (name, " (not: " + ", ".join(unreached) + ")" if unreached else ""))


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
