#!/usr/bin/env python3
"""The unwind readers on small hand-made sections, for the forms the linked bundle does not show
today: a regular second-level page, a 4-byte pc-relative frame description, and damaged data."""
import struct
import unittest

import unwind_ranges
from macho_file import Section


def unwind_info(pages):
    """An __unwind_info section: first-level entries (function, [page entries]), then a sentinel;
    each page is a regular page of (function, encoding) entries."""
    header, index_at = 28, 28
    pages_at = index_at + 12 * (len(pages) + 1)
    index, page_data = b"", b""
    for function, entries in pages:
        page = struct.pack("<IHH", unwind_ranges.REGULAR_PAGE, 8, len(entries))
        page += b"".join(struct.pack("<II", f, 0) for f in entries)
        index += struct.pack("<III", function, pages_at + len(page_data), pages_at)
        page_data += page
    return (struct.pack("<7I", 1, header, 0, header, 0, index_at, len(pages) + 1) + index
            + struct.pack("<III", 0x400, 0, pages_at) + page_data)


def eh_frame(address, fde_start, fde_size):
    """A CIE giving pc-relative 4-byte pointers (augmentation "zR", encoding 0x1b), and one FDE."""
    cie = struct.pack("<I", 0) + b"\x01zR\x00\x01\x78\x10\x01\x1b"
    cie += b"\0" * (-(len(cie) + 4) % 4)
    fde_at = 4 + len(cie)
    field = address + fde_at + 8
    fde = struct.pack("<Iii", fde_at + 4, fde_start - field, fde_size) + b"\0\0\0\0"
    return struct.pack("<I", len(cie)) + cie + struct.pack("<I", len(fde)) + fde


class UnwindRanges(unittest.TestCase):
    def test_regular_page_entries_run_to_the_next_entry(self):
        section = Section("__TEXT", "__unwind_info", 0x9000, unwind_info([(0x100, [0x100, 0x250])]))
        ranges = unwind_ranges.unwind_info_ranges(section, 0)
        self.assertEqual(ranges["regular page"], [(0x100, 0x250), (0x250, 0x400)])
        self.assertEqual(ranges["first-level"], [(0x100, 0x400), (0x400, 0x400)])

    def test_pc_relative_fde(self):
        section = Section("__TEXT", "__eh_frame", 0x2000, eh_frame(0x2000, 0x1000, 0x40))
        self.assertEqual(unwind_ranges.eh_frame_ranges(section), [(0x1000, 0x1040)])

    def test_damaged_data_is_refused_with_a_reason(self):
        good_info, good_frame = unwind_info([(0x100, [0x100])]), eh_frame(0x2000, 0x1000, 0x40)
        cases = [
            ("__unwind_info", good_info[:40], "truncated"),
            ("__unwind_info", struct.pack("<I", 2) + good_info[4:], "version 2"),
            ("__eh_frame", good_frame[:-4], "runs past"),
            ("__eh_frame", good_frame[:8] + b"\xff" * 12 + good_frame[20:],
             "CIE at 0x0 is truncated"),
        ]
        for name, data, reason in cases:
            with self.subTest(name=name, reason=reason):
                section = Section("__TEXT", name, 0x2000, data)
                read = (unwind_ranges.eh_frame_ranges if name == "__eh_frame" else
                        lambda s: unwind_ranges.unwind_info_ranges(s, 0))
                with self.assertRaisesRegex(ValueError, reason):
                    read(section)


if __name__ == "__main__":
    unittest.main()
