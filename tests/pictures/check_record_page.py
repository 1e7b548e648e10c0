"""Checks the sizes docs/clipboard-record.md gives for the clipboard record
against what Copy Ease stores in the stand-in, so that a new record format
cannot leave the page's sizes as they were:

- the table's row of short numbers on one number (`n:1, s:200, f:50`): the
  bytes a curve takes, with the `, ` before it, and the curves that fit in
  the documented host's settings limit (that many are copied, one more is
  refused);
- the bytes of the example project's three curves of the title's Position.

Usage: check_record_page.py HOSTSIM MODULE SOURCE_FOLDER
"""

import json
import os
import re
import sys
import tempfile

import check_user_guide
from check_user_guide import expect, run

PAGE = os.path.join("docs", "clipboard-record.md")
EXAMPLE = os.path.join("examples", "bouncing-title.json")


def stored_record(hostsim, module, folder, project, selection):
    """The text one Copy Ease stores, and what it printed."""
    with tempfile.TemporaryDirectory() as work:
        settings = os.path.join(work, "settings.json")
        printed = run([hostsim, "exec", "--module", module, "--project", project,
                       "--settings", settings, "--select", json.dumps({"keys": selection}),
                       "--command", "Copy Ease"], folder)
        if not os.path.isfile(settings):
            return "", printed
        with open(settings, encoding="utf-8") as stored:
            sections = json.load(stored)
    # The record is the one setting there is; its section and key are the script's to spell.
    values = [value for keys in sections.values() for value in keys.values()]
    return (values[0] if len(values) == 1 else ""), printed


def short_curves(hostsim, module, folder, curves):
    """The record and the output of Copy Ease on curves of one number whose
    eases give short numbers: speed 200 on segments of average speed 200, so
    each ratio is 1, and influence 50."""
    keys = [{"time": i, "value": 200 * i, "inType": "BEZIER", "outType": "BEZIER",
             "inEase": [{"speed": 200, "influence": 50}],
             "outEase": [{"speed": 200, "influence": 50}]} for i in range(curves + 1)]
    document = {"items": [{"type": "comp", "name": "C", "duration": 100, "layers": [
        {"name": "L", "outPoint": 100, "properties": [
            {"name": "P", "kind": "one-d", "keys": keys}]}]}], "activeItem": "C"}
    with tempfile.TemporaryDirectory() as work:
        project = os.path.join(work, "short.json")
        with open(project, "w") as out:
            json.dump(document, out)
        return stored_record(hostsim, module, folder, project,
                             {"L/P": list(range(1, curves + 2))})


def main(hostsim, module, folder):
    with open(os.path.join(folder, PAGE), encoding="utf-8") as page:
        text = page.read()
    row = re.search(r"^\| one number[^|]*\| short: `n:1, s:200, f:50` \| (\d+) \| (\d+) \|$",
                    text, re.M)
    expect(row, "%s has no row of short numbers on one number (`n:1, s:200, f:50`) in its "
           "sizes table" % PAGE)
    if row:
        per_curve, fit = int(row.group(1)), int(row.group(2))
        one, _ = short_curves(hostsim, module, folder, 1)
        three, _ = short_curves(hostsim, module, folder, 3)
        expect(len(three) - len(one) == 2 * per_curve,
               "%s gives %d bytes per curve of short numbers; Copy Ease stores %d" % (
                   PAGE, per_curve, (len(three) - len(one)) // 2))
        _, fits = short_curves(hostsim, module, folder, fit)
        _, past = short_curves(hostsim, module, folder, fit + 1)
        expect("Ease copied: %d curve(s)" % fit in fits and
               "Ease copied: %d curve(s)" % (fit + 1) not in past,
               "%s says %d curves of short numbers fit; the stand-in does not copy that many "
               "and refuse one more" % (PAGE, fit))
    example = re.search(r"The example project's three curves of the title's Position take "
                        r"(\d+) bytes", " ".join(text.split()))
    expect(example, "%s does not give the bytes of the example's three curves" % PAGE)
    if example:
        record, _ = stored_record(hostsim, module, folder, os.path.join(folder, EXAMPLE),
                                  {"Title/Transform/Position": [1, 2, 3, 4]})
        expect(len(record) == int(example.group(1)),
               "%s gives %s bytes for the example's three curves; Copy Ease stores %d" % (
                   PAGE, example.group(1), len(record)))
    for failure in check_user_guide.failures:
        print("FAILED: " + failure)
    return 1 if check_user_guide.failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
