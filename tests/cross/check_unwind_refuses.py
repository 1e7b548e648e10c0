#!/usr/bin/env python3
"""Shows that the bundle's unwind check finds the fault it is there for: links a slice with the
linker given (LLD 14, which copies __eh_frame without relocating it) and expects the check to find
frame descriptions outside __text.

    check_unwind_refuses.py OUTPUT LINKER LINK-ARGUMENT...
"""
import os
import subprocess
import sys

import macho_file
import unwind_ranges
from checks import expect, finish


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    output, linker, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(os.path.dirname(output), exist_ok=True)
    subprocess.run([linker, *arguments, "-o", output], check=True)
    with open(output, "rb") as source:
        (slice_,) = macho_file.slices(source.read())
    summary, faults = unwind_ranges.outside_text(slice_)
    misplaced = [f for f in faults if f.startswith("__eh_frame FDE ")]
    listing = "".join("\n        outside: " + fault for fault in faults)
    expect(misplaced, "%s: the check finds __eh_frame entries outside __text (%s)%s"
           % (os.path.basename(linker), summary, listing))
    finish("the unwind check")


if __name__ == "__main__":
    main()
