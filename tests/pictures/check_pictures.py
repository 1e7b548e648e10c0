"""Checks the pictures hostsim draws.

Usage: check_pictures.py HOSTSIM MODULE PROJECT.json WORK_FOLDER

hostsim plot draws two properties as one PNG and as one SVG, each a valid
image of two rows at the drawing's fixed size; exec --plot draws one PNG per
property a command changed, and none for a command that changed nothing.
plot --layer draws layers' bars, a lane per layer, and exec --plot one such
picture of the layers a trim moved.
"""

import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# plot_curves.py draws 12 by 4.5 inches per row at 100 dots per inch; a picture of layers 1.25
# inches per layer and 1.5 for the rest.
WIDTH_PX, ROW_HEIGHT_PX = 1200, 450
WIDTH_PT, ROW_HEIGHT_PT = 864, 324
LANE_HEIGHT_PX, LANES_MARGIN_PX = 125, 150

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def svg_size(path):
    root = ElementTree.parse(path).getroot()
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        return None
    return tuple(float(root.get(side).rstrip("pt"))
                 for side in ("width", "height"))


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    expect(done.returncode == 0,
           "%s exited %d: %s" % (command[1], done.returncode, done.stderr))
    return done.stdout


def main(hostsim, module, project, work):
    os.makedirs(work, exist_ok=True)
    properties = ["--property", "Title/Transform/Position",
                  "--property", "Title/Transform/Scale"]
    for extension, size, expected in (
            ("png", png_size, (WIDTH_PX, 2 * ROW_HEIGHT_PX)),
            ("svg", svg_size, (WIDTH_PT, 2 * ROW_HEIGHT_PT))):
        out = os.path.join(work, "two-properties." + extension)
        if os.path.exists(out):
            os.remove(out)
        run([hostsim, "plot", "--project", project, "--after", project,
             "--out", out] + properties)
        expect(os.path.exists(out) and size(out) == expected,
               "%s: expected an image of %s, got %s" % (
                   out, expected, os.path.exists(out) and size(out)))

    folder = os.path.join(work, "exec")
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        os.remove(os.path.join(folder, name))
    printed = run([
        hostsim, "exec", "--module", module, "--project", project,
        "--select", '{"keys": {"Title/Transform/Position": [1, 2]}}',
        "--command", "Copy Ease",
        "--select", '{"keys": {"Title/Transform/Rotation": [1, 2]}}',
        "--command", "Paste Ease", "--plot", folder])
    expected = ["2-paste-ease-title-transform-rotation.png"]
    expect(sorted(os.listdir(folder)) == expected,
           "exec --plot drew %s, expected %s" % (
               sorted(os.listdir(folder)), expected))
    expect("picture of Title/Transform/Rotation: " in printed,
           "exec --plot did not say where the picture is:\n" + printed)
    for name in os.listdir(folder):
        expect(png_size(os.path.join(folder, name)) == (
            WIDTH_PX, ROW_HEIGHT_PX), name + " is not a PNG of one row")

    check_layer_pictures(hostsim, module, project, work)

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


def check_layer_pictures(hostsim, module, project, work):
    folder = os.path.join(work, "exec-trim")
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        os.remove(os.path.join(folder, name))
    after = os.path.join(work, "trimmed.json")
    printed = run([
        hostsim, "exec", "--module", module, "--project", project,
        "--select", '{"layers": ["Title", "Ball"]}',
        "--command", "Trim In + Out to Keyframes", "--save", after,
        "--plot", folder])
    expected = ["1-trim-in-out-to-keyframes-layers.png"]
    expect(sorted(os.listdir(folder)) == expected,
           "exec --plot of a trim drew %s, expected %s" % (
               sorted(os.listdir(folder)), expected))
    expect("picture of the layers Title, Ball: " in printed,
           "exec --plot did not say where the layers' picture is:\n" + printed)
    two_lanes = (WIDTH_PX, LANES_MARGIN_PX + 2 * LANE_HEIGHT_PX)
    for name in os.listdir(folder):
        size = png_size(os.path.join(folder, name))
        expect(size == two_lanes, "%s is %s, not a PNG of two lanes %s" % (
            name, size, two_lanes))

    out = os.path.join(work, "one-layer.png")
    if os.path.exists(out):
        os.remove(out)
    run([hostsim, "plot", "--project", project, "--after", after,
         "--layer", "Ball", "--out", out])
    one_lane = (WIDTH_PX, LANES_MARGIN_PX + LANE_HEIGHT_PX)
    expect(os.path.exists(out) and png_size(out) == one_lane,
           "plot --layer: expected a PNG of one lane %s, got %s" % (
               one_lane, os.path.exists(out) and png_size(out)))
    done = subprocess.run([hostsim, "plot", "--project", project, "--layer", "Ball",
                           "--property", "Ball/Transform/Position", "--out", out],
                          capture_output=True, text=True)
    expect(done.returncode == 2, "plot of layers and properties at once exited %d, not 2"
           % done.returncode)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
