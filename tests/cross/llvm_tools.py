"""Finds and runs the LLVM tools the checks read binaries with, installed under their plain names
or only with the version suffix Debian gives some of them (ld64.lld-14, llvm-lipo-14)."""
import glob
import shutil
import subprocess


def find(name):
    found = shutil.which(name)
    if found:
        return found
    candidates = sorted(glob.glob("/usr/lib/llvm-*/bin/" + name), reverse=True)
    candidates += sorted(glob.glob("/usr/bin/" + name + "-[0-9]*"), reverse=True)
    if not candidates:
        raise SystemExit(name + " not found: install Debian's llvm package")
    return candidates[0]


def run(name, *arguments):
    """The tool's standard output; a failing tool ends the check with its message."""
    result = subprocess.run([find(name), *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(name + " " + " ".join(arguments) + " failed:\n" + result.stderr)
    return result.stdout
