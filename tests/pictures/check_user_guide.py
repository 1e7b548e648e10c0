"""Checks what users read against the module: the user guide (docs/using.md),
the README, the install texts of the packages (resources/INSTALL-*.txt) and
the changelog.

Usage: check_user_guide.py HOSTSIM MODULE SOURCE_FOLDER VERSION

- Every menu item the module handles has a section of the guide headed by
  its menu text that shows at least one picture, which
  scripts/user-guide-pictures draws, and the guide's opening, the README,
  each install text and the changelog name it: a new command cannot reach
  users undescribed. The guide, the install texts, the README and the
  changelog's newest version count no commands, so that a count cannot go
  stale.
- Every picture the guide or the README shows exists, and every picture the
  guide shows states its size (<img ... width="W" height="H">), which is the
  PNG's own.
- Every exec account the guide quotes (a console block: the command line,
  then what it printed) is what exec prints now.
- The README's examples write their files under build/ or a folder they
  name in a variable, never into the top of the source tree.
- The changelog's newest version is the build's, marked "(unreleased)" or
  dated "(YYYY-MM-DD)".
- The guide's table of how many curves one Copy Ease holds is what the
  stand-in measures: for each cell, that many curves are copied and one
  more is refused, on a property of that many eases a side whose numbers
  are long, or round (an ease-in-out).
- The guide has a Troubleshooting section with its parts (the commands not
  in the menu, greyed out, doing nothing; macOS refusing the bundle; the
  alerts), and each install text a Troubleshooting part. Every text the
  module reports itself (its own texts, which the built module must hold)
  stands whole in the guide's Troubleshooting and by its first sentence in
  each install text; every text of the script's alerts and of the errors
  it ends with stands in both.
"""

import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from check_pictures import png_size

GUIDE = os.path.join("docs", "using.md")
README = "README.md"
CHANGELOG = "CHANGELOG.md"
PICTURES_SCRIPT = os.path.join("scripts", "user-guide-pictures")
INSTALL_TEXTS = [os.path.join("resources", name)
                 for name in ("INSTALL-windows.txt", "INSTALL-macos.txt")]
# Counts of commands that would go stale when one is added.
COUNT_WORDS = re.compile(r"\b(two|three|four|five|six|seven|eight|nine|ten|\d+) "
                         r"(commands|items|menu items)\b", re.I)
# The parts of the guide's Troubleshooting section.
TROUBLESHOOTING = ("The commands are not in the menu", "The commands are greyed out",
                   "A command does nothing", "macOS refuses the plug-in",
                   "Alerts and what to do")
SCRIPT = os.path.join("script", "keyframes.jsx")
SHELL = "shell"
# The options of the README's examples that name a file they write.
WRITING_OPTIONS = ("--settings", "--save", "--out", "--dump-invocation", "--plot")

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


def section(text, heading):
    """The text below a heading up to the next heading of its level or
    above, or None."""
    found = re.search(r"^(#+) %s$" % re.escape(heading), text, re.M)
    if not found:
        return None
    level = len(found.group(1))
    rest = text[found.end():]
    end = re.search(r"^#{1,%d} " % level, rest, re.M)
    return rest[:end.start()] if end else rest


def written_files(readme):
    """(option, file) of every file the README's examples write."""
    for block in re.findall(r"^```sh\n(.*?)^```", readme, re.M | re.S):
        for option, value in re.findall(r"(--[a-z-]+)\s+(\S+)", block):
            if option in WRITING_OPTIONS:
                yield option, value


def newest_version(changelog):
    found = re.search(r"^## (\S+) \((unreleased|\d{4}-\d{2}-\d{2})\)$", changelog,
                      re.M)
    return found.group(1) if found else None


def curve_keys(eases, count, long_numbers):
    """count keys of a property with this many eases a side, all Bezier:
    with speeds, influences and values that are long fractions, or an
    ease-in-out (speed 0, influence 33.333) between round values."""
    keys = []
    for i in range(count):
        if long_numbers:
            value = ([100 + (i + d) / 7 for d in range(eases)] if eases > 1
                     else i * 10 / 3)
            in_ease = [{"speed": (i + d + 1) * 100 / 7,
                        "influence": 100 / 3 + (i + d) / 11} for d in range(eases)]
            out_ease = [{"speed": (i + d + 2) * 100 / 9,
                         "influence": 100 / 6 + (i + d) / 13} for d in range(eases)]
        else:
            value = [100 + 10 * (i % 2)] * eases if eases > 1 else 10 * (i % 2) + i
            in_ease = out_ease = [{"speed": 0, "influence": 33.333}] * eases
        keys.append({"time": i, "value": value, "inType": "BEZIER",
                     "outType": "BEZIER", "inEase": in_ease, "outEase": out_ease})
    return keys


def copies(hostsim, module, folder, eases, curves, long_numbers):
    """Whether one Copy Ease of this many curves is copied."""
    document = {"items": [{"type": "comp", "name": "C", "duration": 100, "layers": [
        {"name": "L", "outPoint": 100, "properties": [
            {"name": "P", "kind": "one-d" if eases == 1 else "three-d",
             "keys": curve_keys(eases, curves + 1, long_numbers)}]}]}],
        "activeItem": "C"}
    with tempfile.TemporaryDirectory() as work:
        project = os.path.join(work, "curves.json")
        with open(project, "w") as out:
            json.dump(document, out)
        selection = json.dumps({"keys": {"L/P": list(range(1, curves + 2))}})
        printed = run([hostsim, "exec", "--module", module, "--project", project,
                       "--select", selection, "--command", "Copy Ease"], folder)
    return "Info: Ease copied: %d curve(s)" % curves in printed


def check_copy_limit(hostsim, module, folder, guide):
    """The table after "one Copy Ease holds:" against the stand-in."""
    at = guide.find("one Copy Ease holds:")
    rows = re.findall(r"^\| (one|three) \(.*?\) \| (\d+) curves \| (\d+) curves \|$",
                      guide[at:], re.M) if at >= 0 else []
    expect(len(rows) == 2, "%s has no table of the curves one Copy Ease holds" % GUIDE)
    for eases_word, long_count, round_count in rows:
        eases = {"one": 1, "three": 3}[eases_word]
        for long_numbers, count in ((True, int(long_count)), (False, int(round_count))):
            measured = (copies(hostsim, module, folder, eases, count, long_numbers) and
                        not copies(hostsim, module, folder, eases, count + 1, long_numbers))
            expect(measured, "%s says one Copy Ease holds %d curves of %s ease(s) a side with "
                   "%s numbers, which the stand-in does not measure" % (
                       GUIDE, count, eases_word, "long" if long_numbers else "round"))


def newest_section(changelog):
    """The changelog's newest version section, from its heading to the
    next version's."""
    found = re.search(r"^## \S+ \((unreleased|\d{4}-\d{2}-\d{2})\)$", changelog, re.M)
    if not found:
        return ""
    rest = changelog[found.end():]
    end = re.search(r"^## ", rest, re.M)
    return rest[:end.start()] if end else rest


def check_command_places(command, guide, pictures_script):
    """The guide's opening names the command, and scripts/user-guide-pictures
    draws every picture its section shows."""
    guide_opening = " ".join(guide.split("\n## ", 1)[0].split())
    expect(command in guide_opening,
           "%s's opening, above its first section, does not name %s" % (GUIDE, command))
    for path, _ in pictures(section(guide, command) or ""):
        name = os.path.splitext(os.path.basename(path or ""))[0]
        expect(name and name in pictures_script,
               "%s does not draw %s, which %s shows under \"%s\"" % (
                   PICTURES_SCRIPT, path, GUIDE, command))


def string_literals(code):
    """The texts of the double-quoted string literals in a piece of code."""
    return [json.loads('"%s"' % text) for text in re.findall(r'"((?:[^"\\\n]|\\.)*)"', code)]


def module_report_texts(folder):
    """{name: text} of every text the module's own code reports (a constant
    kSomethingText), read from its source."""
    texts = {}
    for name in sorted(os.listdir(os.path.join(folder, SHELL))):
        code = read(folder, os.path.join(SHELL, name))
        for constant, body in re.findall(r"const char (k\w+Text)\[\] =\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\s*)+);",
                                         code):
            texts[constant] = "".join(string_literals(body))
    return texts


def script_alert_texts(script):
    """The pieces of text the script shows in its alerts and in the errors
    it ends with: the literals of each alert(...) call, of each thrown text
    and of the function that words an unexpected end."""
    pieces = []
    for call in re.findall(r"\balert\((.*?), TITLE\)", script, re.S):
        pieces += string_literals(call)
    for thrown in re.findall(r"\bthrow (\".*?);", script, re.S):
        pieces.append("".join(string_literals(thrown)))
    unexpected = re.search(r"function unexpected\(.*?\n  \}\n", script, re.S)
    expect(unexpected, "%s has no function unexpected, which words an unexpected end" % SCRIPT)
    if unexpected:
        code = unexpected.group(0)
        pieces += string_literals(code[code.index("if (changed)"):])
    return [" ".join(piece.split()) for piece in pieces if piece.strip()]


def opening(text):
    """A text's first sentence, or its part before the first colon."""
    return re.split(r"[:.](?:\s|$)", text, 1)[0]


def check_troubleshooting(folder, module, guide, install_texts):
    trouble = section(guide, "Troubleshooting")
    expect(trouble is not None, "%s has no section headed \"Troubleshooting\"" % GUIDE)
    trouble = " ".join((trouble or "").split())
    for part in TROUBLESHOOTING:
        expect(section(guide, part) is not None,
               "%s has no part headed \"%s\" under Troubleshooting" % (GUIDE, part))
    installs = {}
    for name, text in sorted(install_texts.items()):
        found = re.search(r"^Troubleshooting$(.*?)(?=^\S[^\n]*\n(?!\s)|\Z)", text, re.M | re.S)
        expect(found, "%s has no Troubleshooting part" % name)
        installs[name] = " ".join((found.group(1) if found else "").split())
    with open(os.path.join(folder, module) if not os.path.isabs(module) else module,
              "rb") as built:
        module_bytes = built.read()
    reports = module_report_texts(folder)
    expect(len(reports) >= 2, "no report texts found in %s" % SHELL)
    for constant, text in sorted(reports.items()):
        expect(text.encode("utf-8") + b"\0" in module_bytes,
               "the module does not hold %s as %s states it" % (constant, SHELL))
        expect(text in trouble, "%s's Troubleshooting does not quote the module's report "
               "%s: \"%s\"" % (GUIDE, constant, text))
        for name, part in installs.items():
            expect(opening(text) in part, "%s's Troubleshooting does not name the module's "
                   "report %s: \"%s\"" % (name, constant, opening(text)))
    script = read(folder, SCRIPT)
    pieces = script_alert_texts(script)
    expect(len(pieces) >= 5, "no alert texts found in %s" % SCRIPT)
    for piece in pieces:
        for name, part in [(GUIDE, trouble)] + sorted(installs.items()):
            expect(piece in part, "%s's Troubleshooting does not show the script's text "
                   "\"%s\"" % (name, piece))
    check_alerts_are_tested(folder, pieces)


def strings_of(value):
    """Every string a JSON value holds, at any depth."""
    if isinstance(value, str):
        return [value]
    if isinstance(value, dict):
        value = list(value.values())
    if isinstance(value, list):
        return [text for member in value for text in strings_of(member)]
    return []


def check_alerts_are_tested(folder, pieces):
    """Each text the script shows is shown by a test too: a scenario case, a
    module test or a row of the fault sweep. The guide's row for a new alert
    is found above; a new alert that no case brings about would pass
    unseen."""
    shown = []
    for name in sorted(os.listdir(os.path.join(folder, "tests", "scenarios"))):
        if name.endswith(".json"):
            shown += strings_of(json.loads(read(folder, os.path.join("tests", "scenarios", name))))
    for name in sorted(os.listdir(os.path.join(folder, "tests", "module"))):
        if name.endswith(".cpp"):
            shown.append(read(folder, os.path.join("tests", "module", name)))
    shown.append(read(folder, os.path.join("tests", "sweep", "expected.tsv")))
    shown = " ".join(" ".join(text.split()) for text in shown)
    for piece in pieces:
        expect(piece in shown, "no scenario case (tests/scenarios), module test or fault sweep "
               "row shows the script's text \"%s\"" % piece)


def read(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as page:
        return page.read()


def main(hostsim, module, folder, version):
    guide = read(folder, GUIDE)
    readme = read(folder, README)
    changelog = read(folder, CHANGELOG)
    install_texts = {name: read(folder, name) for name in INSTALL_TEXTS}

    commands = module_commands(hostsim, module, folder)
    expect(commands, "the module handles no menu item")
    for command in commands:
        text = section(guide, command)
        expect(text is not None,
               "%s has no section headed \"%s\"" % (GUIDE, command))
        expect(text is None or pictures(text),
               "%s shows no picture under \"%s\"" % (GUIDE, command))
        for name, page in [(README, readme), (CHANGELOG, changelog)] + sorted(
                install_texts.items()):
            expect(command in " ".join(page.split()),
                   "%s does not name %s" % (name, command))
    pictures_script = read(folder, PICTURES_SCRIPT)
    for command in commands:
        check_command_places(command, guide, pictures_script)
    counted_pages = [(README, readme), (GUIDE, guide),
                     (CHANGELOG + "'s newest version", newest_section(changelog))]
    for name, page in counted_pages + sorted(install_texts.items()):
        counted = COUNT_WORDS.search(page)
        expect(not counted, "%s counts the commands (\"%s\"): name them instead"
               % (name, counted and counted.group(0)))

    for option, value in written_files(readme):
        expect(value.startswith(("build/", "$", '"$')),
               "%s's example writes %s %s into the source tree's top" % (
                   README, option, value))
    check_copy_limit(hostsim, module, folder, guide)
    check_troubleshooting(folder, module, guide, install_texts)
    expect(newest_version(changelog) == version,
           "%s's newest version is %s, \"(unreleased)\" or dated; found %s" % (
               CHANGELOG, version, newest_version(changelog)))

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
