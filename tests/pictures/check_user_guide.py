"""Checks the user guide (docs/using.md) and the README against the module.

Usage: check_user_guide.py HOSTSIM MODULE SOURCE_FOLDER

- Every menu item the module handles has a section of the guide headed by
  its menu text, and the README names it: a new command cannot reach users
  undescribed.
- Every picture the guide or the README shows exists, and every picture the
  guide shows states its size (<img ... width="W" height="H">), which is the
  PNG's own.
- Every exec account the guide quotes (a console block: the command line,
  then what it printed) is what exec prints now.
"""

import os
import re
import shlex
import subprocess
import sys

from check_pictures import png_size

GUIDE = os.path.join("docs", "using.md")
README = "README.md"

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(command, folder):
    done = subprocess.run(command, capture_output=True, text=True, cwd=folder)
    expect(done.returncode == 0, "%s exited %d: %s" % (
        " ".join(command), done.returncode, done.stderr))
    return done.stdout


def module_commands(hostsim, module, folder):
    """The menu items whose choice the module handles, in menu order."""
    items = [line[line.index("]") + 1:].strip()
             for line in run([hostsim, "menu", module], folder).splitlines()
             if line.lstrip().startswith("[")]
    return [item for item in items
            if ", handled," in run([hostsim, "invoke", module, item], folder)]


def pictures(text):
    """(path, stated size or None) of every picture a page shows."""
    shown = [(path, None) for path in re.findall(r"!\[[^\]]*\]\(([^)\s]+)", text)]
    for tag in re.findall(r"<img\s[^>]*>", text):
        source = re.search(r'\ssrc="([^"]+)"', tag)
        width = re.search(r'\swidth="(\d+)"', tag)
        height = re.search(r'\sheight="(\d+)"', tag)
        shown.append((source and source.group(1),
                       (int(width.group(1)), int(height.group(1)))
                       if width and height else None))
    return shown


def quoted_accounts(text):
    """(command words, printed text) of every console block of a page."""
    for block in re.findall(r"^```console\n(.*?)^```", text, re.M | re.S):
        lines = block.splitlines()
        command = lines.pop(0)[len("$ "):]
        while command.endswith("\\"):
            command = command[:-1] + lines.pop(0)
        yield shlex.split(command), "".join(line + "\n" for line in lines)


def main(hostsim, module, folder):
    with open(os.path.join(folder, GUIDE)) as page:
        guide = page.read()
    with open(os.path.join(folder, README)) as page:
        readme = page.read()

    commands = module_commands(hostsim, module, folder)
    expect(commands, "the module handles no menu item")
    for command in commands:
        expect(re.search(r"^#+ %s$" % re.escape(command), guide, re.M),
               "%s has no section headed \"%s\"" % (GUIDE, command))
        expect(command in readme, "%s does not name %s" % (README, command))

    for name, text, sizes_stated in ((GUIDE, guide, True), (README, readme, False)):
        shown = pictures(text)
        expect(shown or not sizes_stated, name + " shows no picture")
        for path, size in shown:
            where = os.path.join(folder, os.path.dirname(name), path or "")
            expect(path and os.path.isfile(where),
                   "%s shows %s, which is not there" % (name, path))
            if not (path and os.path.isfile(where)):
                continue
            expect(size or not sizes_stated,
                   "%s shows %s without its width and height" % (name, path))
            expect(size is None or png_size(where) == size,
                   "%s states %s for %s, which is %s" % (
                       name, size, path, png_size(where)))

    for words, quoted in quoted_accounts(guide):
        words[0] = hostsim
        words[words.index("--module") + 1] = module
        printed = run(words, folder)
        expect(printed == quoted, "%s quotes exec as printing\n%s\nbut it prints\n%s" % (
            GUIDE, quoted, printed))

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
