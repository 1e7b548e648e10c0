"""The code ranges a Mach-O slice's unwind data describes, read from the file format: the pc range
of every frame description in __eh_frame and every function range of __unwind_info (its first-level
index, its regular and compressed second-level pages, its LSDA index). An unwinder looks an address
up in these, so a range outside __text means an exception thrown in the code finds no way out.
Data that breaks its format raises ValueError with the reason."""
import struct

# Pointer encodings of DWARF exception frames: the form of the value, then how it is applied.
FORMATS = {0x00: "<Q", 0x02: "<H", 0x03: "<I", 0x04: "<Q", 0x0A: "<h", 0x0B: "<i", 0x0C: "<q"}
ULEB128, SLEB128, PC_RELATIVE, OMIT = 0x01, 0x09, 0x10, 0xFF

REGULAR_PAGE, COMPRESSED_PAGE = 2, 3


def eh_frame_ranges(section):
    """[(start, end)] of each frame description entry, as addresses."""
    data, ranges, fde_encodings = section.data, [], {}
    at = 0
    while at < len(data):
        length = _unpack("<I", data, at)
        body = at + 4
        if length == 0:  # a terminator
            break
        if length == 0xFFFFFFFF:
            length, body = _unpack("<Q", data, at + 4), at + 12
        end = body + length
        if end > len(data):
            raise ValueError("__eh_frame record at 0x%x runs past the section" % at)
        pointer = _unpack("<I", data, body)
        if pointer == 0:
            try:
                fde_encodings[at] = _cie_fde_encoding(data, body + 4, end)
            except IndexError:
                raise ValueError("CIE at 0x%x is truncated" % at) from None
        else:
            cie = body - pointer
            if cie not in fde_encodings:
                raise ValueError("FDE at 0x%x names no CIE before it (0x%x)" % (at, cie))
            encoding = fde_encodings[cie]
            start, field = _read_pointer(data, body + 4, encoding, section.address)
            size, _ = _read_pointer(data, field, encoding & 0x0F, section.address)
            ranges.append((start, start + size))
        at = end
    return ranges


def _cie_fde_encoding(data, at, end):
    """The encoding the CIE gives its FDEs' pc fields (absolute 8-byte by default)."""
    version = data[at]
    augmentation_end = data.find(b"\0", at + 1, end)
    if augmentation_end < 0:
        raise IndexError
    augmentation = data[at + 1:augmentation_end].decode("ascii", "replace")
    at = augmentation_end + 1
    if version == 4:
        at += 2  # address and segment selector sizes
    _, at = _leb128(data, at, False)  # code alignment
    _, at = _leb128(data, at, True)  # data alignment
    if version == 1:
        at += 1
    else:
        _, at = _leb128(data, at, False)  # return address register
    if not augmentation.startswith("z"):
        if augmentation:
            raise ValueError("CIE augmentation %r is not understood" % augmentation)
        return 0x00
    _, at = _leb128(data, at, False)  # augmentation data length
    encoding = 0x00
    for letter in augmentation[1:]:
        if letter == "R":
            encoding, at = data[at], at + 1
        elif letter == "L":
            at += 1
        elif letter == "P":
            _, at = _read_pointer(data, at + 1, data[at] & 0x7F, 0)
        elif letter not in "S":
            raise ValueError("CIE augmentation %r is not understood" % augmentation)
    return encoding


def _read_pointer(data, at, encoding, section_address):
    """(value, offset after it); pc-relative values become addresses."""
    if encoding == OMIT:
        raise ValueError("an FDE's pc range is omitted")
    form, application = encoding & 0x0F, encoding & 0x70
    if form in (ULEB128, SLEB128):
        value, after = _leb128(data, at, form == SLEB128)
    elif form in FORMATS:
        value = _unpack(FORMATS[form], data, at)
        after = at + struct.calcsize(FORMATS[form])
    else:
        raise ValueError("pointer encoding 0x%02x is not understood" % encoding)
    if application == PC_RELATIVE:  # an address, so it wraps as addresses do
        value = (value + section_address + at) & 0xFFFFFFFFFFFFFFFF
    elif application != 0:
        raise ValueError("pointer encoding 0x%02x is not understood" % encoding)
    return value, after


def _leb128(data, at, signed):
    value = shift = 0
    while True:
        if at >= len(data):
            raise ValueError("a LEB128 number runs past the section")
        byte, at = data[at], at + 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            break
    if signed and byte & 0x40:
        value -= 1 << shift
    return value, at


def unwind_info_ranges(section, base):
    """{"first-level", "regular page", "compressed page", "LSDA"}: [(start, end)] as addresses;
    each entry runs to the next one's start, the last of a page to the next first-level entry, the
    last first-level entry (where the described code ends) is empty, and an LSDA entry is the one
    byte of the function it belongs to."""
    data = section.data
    version, _, _, _, _, index_offset, index_count = _unpack_all("<7I", data, 0)
    if version != 1:
        raise ValueError("__unwind_info version %d, not 1" % version)
    index = [_unpack_all("<3I", data, index_offset + 12 * i) for i in range(index_count)]
    found = {"first-level": [], "regular page": [], "compressed page": [], "LSDA": []}
    if not index:
        return found
    for (start, page, lsda), (following, _, following_lsda) in zip(index, index[1:]):
        found["first-level"].append((base + start, base + following))
        found["LSDA"] += [(base + function, base + function + 1) for function, _ in
                          (_unpack_all("<2I", data, at) for at in range(lsda, following_lsda, 8))]
        if page:
            kind, starts = _page_starts(data, page, start)
            ends = starts[1:] + [following]
            found[kind] += [(base + s, base + e) for s, e in zip(starts, ends)]
    last = index[-1][0]
    found["first-level"].append((base + last, base + last))
    return found


def _page_starts(data, page, first_function):
    kind = _unpack("<I", data, page)
    if kind == REGULAR_PAGE:
        entries, count = _unpack_all("<2H", data, page + 4)
        return "regular page", [_unpack("<I", data, page + entries + 8 * i) for i in range(count)]
    if kind == COMPRESSED_PAGE:
        entries, count = _unpack_all("<2H", data, page + 4)
        return "compressed page", [first_function + (_unpack("<I", data, page + entries + 4 * i)
                                                     & 0x00FFFFFF) for i in range(count)]
    raise ValueError("second-level page at 0x%x is of unknown kind %d" % (page, kind))


def _unpack(layout, data, at):
    return _unpack_all(layout, data, at)[0]


def _unpack_all(layout, data, at):
    try:
        return struct.unpack_from(layout, data, at)
    except struct.error:
        raise ValueError("unwind data truncated at 0x%x" % at) from None


def outside_text(slice_):
    """(a count of what was read, [a line for each range outside __text]) for one slice."""
    text = slice_.section("__TEXT", "__text")
    if text is None:
        raise ValueError("no __TEXT,__text section")
    faults, counts = [], []

    def check(what, ranges):
        counts.append("%d %s(s)" % (len(ranges), what))
        faults.extend("%s 0x%x..0x%x" % (what, start, end) for start, end in ranges
                      if not text.address <= start <= end <= text.end)

    eh_frame = slice_.section("__TEXT", "__eh_frame")
    check("__eh_frame FDE", eh_frame_ranges(eh_frame) if eh_frame else [])
    unwind_info = slice_.section("__TEXT", "__unwind_info")
    if unwind_info is not None:
        for kind, ranges in unwind_info_ranges(unwind_info, slice_.base).items():
            check("__unwind_info %s range" % kind, ranges)
    summary = "%s, __text 0x%x..0x%x" % (", ".join(counts), text.address, text.end)
    return summary, faults
