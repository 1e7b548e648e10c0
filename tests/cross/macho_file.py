"""Reads the parts of a Mach-O file the unwind checks need, straight from the file format: the
slices of a universal file and, in a 64-bit slice, its segments' sections (name, address, bytes).
A file that breaks the format raises ValueError with the reason."""
import struct

FAT_MAGIC = 0xCAFEBABE
FAT_MAGIC_64 = 0xCAFEBABF
MH_MAGIC_64 = 0xFEEDFACF
LC_SEGMENT_64 = 0x19
CPU_TYPES = {0x01000007: "x86_64", 0x0100000C: "arm64"}


class Section:
    def __init__(self, segment, name, address, data):
        self.segment, self.name, self.address, self.data = segment, name, address, data

    @property
    def end(self):
        return self.address + len(self.data)


class Slice:
    """One thin 64-bit image: its architecture, sections and the address of its header (the base
    that __unwind_info counts function offsets from)."""

    def __init__(self, image):
        self.image = image
        magic, cpu_type, _subtype, _filetype, count, commands_size = _unpack("<6I", image, 0)
        if magic != MH_MAGIC_64:
            raise ValueError("not a 64-bit little-endian Mach-O image (magic 0x%08x)" % magic)
        self.arch = CPU_TYPES.get(cpu_type, "cpu 0x%x" % cpu_type)
        self.sections = []
        self.base = None
        at, end = 32, 32 + commands_size
        if end > len(image):
            raise ValueError("the load commands run past the end of the file")
        for _ in range(count):
            command, size = _unpack("<2I", image, at)
            if size < 8 or at + size > end:
                raise ValueError("load command 0x%x at 0x%x has a bad size %d"
                                 % (command, at, size))
            if command == LC_SEGMENT_64:
                self._read_segment(at, size)
            at += size

    def _read_segment(self, at, size):
        name, address, _vmsize, file_offset, file_size, _max, _init, count, _flags = _unpack(
            "<16s4Q4I", self.image, at + 8)
        if 72 + 80 * count > size:
            raise ValueError("segment %s claims more sections than its command holds" % _name(name))
        if self.base is None and file_offset == 0 and file_size > 0:
            self.base = address  # the segment that maps the header, __TEXT
        for index in range(count):
            fields = _unpack("<16s16s2Q2I", self.image, at + 72 + 80 * index)
            section, segment, address, length, offset, _align = fields
            data = b""
            if offset:  # zero-fill sections have no bytes in the file
                if offset + length > len(self.image):
                    raise ValueError("section %s runs past the end of the file" % _name(section))
                data = self.image[offset:offset + length]
            self.sections.append(Section(_name(segment), _name(section), address, data))

    def section(self, segment, name):
        """The section, or None when the slice has none of that name."""
        found = [s for s in self.sections if s.segment == segment and s.name == name]
        return found[0] if found else None


def slices(data):
    """Each 64-bit slice of a universal or thin file."""
    if len(data) < 8:
        raise ValueError("too short to be a Mach-O file")
    magic, count = struct.unpack_from(">2I", data, 0)
    if magic not in (FAT_MAGIC, FAT_MAGIC_64):
        return [Slice(data)]
    entry, entry_size = (">5I", 20) if magic == FAT_MAGIC else (">2I2QII", 32)
    found = []
    for index in range(count):
        offset, size = _unpack(entry, data, 8 + entry_size * index)[2:4]
        if offset + size > len(data):
            raise ValueError("slice %d runs past the end of the file" % index)
        found.append(Slice(data[offset:offset + size]))
    return found


def _unpack(layout, data, at):
    try:
        return struct.unpack_from(layout, data, at)
    except struct.error:
        raise ValueError("truncated at 0x%x" % at) from None


def _name(raw):
    return raw.split(b"\0", 1)[0].decode("ascii", "replace")
