#!/usr/bin/env python3
"""Runs clang-tidy, with the committed .clang-tidy, over the project's own C++ sources in a
build's exported compile commands (third-party code, such as Duktape's source, is left out).

A source that passed is not checked again until its object file is rebuilt (which make does
whenever the source or a header it includes changes) or the configuration changes: a stamp per
source in the build folder remembers the pass.

Usage: check_tidy.py SOURCE_DIR BUILD_DIR [JOBS]
"""
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

OWN_FOLDERS = ("bench", "hostsim", "shell", "tests")


def object_file(entry):
    """The object file the compile command writes, or None."""
    words = shlex.split(entry["command"])
    if "-o" not in words:
        return None
    return pathlib.Path(entry["directory"], words[words.index("-o") + 1])


def stamp_is_fresh(stamp, sources_of_truth):
    if not stamp.exists():
        return False
    made = stamp.stat().st_mtime
    return all(path.exists() and path.stat().st_mtime <= made for path in sources_of_truth)


def tidy(build, source):
    run = subprocess.run(["clang-tidy", "--quiet", "-p", str(build), str(source)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode, run.stdout


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    top = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    jobs = int(sys.argv[3]) if len(sys.argv) == 4 else 4
    config = top / ".clang-tidy"
    stamps = build / "clang-tidy-passed"
    stamps.mkdir(exist_ok=True)

    work = []
    for entry in json.loads((build / "compile_commands.json").read_text()):
        source = pathlib.Path(entry["directory"], entry["file"]).resolve()
        try:
            folder = source.relative_to(top).parts[0]
        except ValueError:
            continue  # outside the project: third-party code
        if folder not in OWN_FOLDERS or source.suffix != ".cpp":
            continue
        stamp = stamps / (str(source.relative_to(top)).replace(os.sep, "_") + ".passed")
        built = object_file(entry)
        truth = [source, config] + ([built] if built else [])
        if not stamp_is_fresh(stamp, truth):
            work.append((source, stamp))

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda item: (item, tidy(build, item[0])), work)
        for (source, stamp), (code, output) in results:
            if code == 0:
                stamp.touch()
            else:
                failed.append(source)
                print(output, end="")
    checked = len(work)
    if failed:
        print(f"clang-tidy: {len(failed)} of {checked} sources have findings")
        return 1
    print(f"clang-tidy: {checked} sources checked, the others unchanged since they passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
