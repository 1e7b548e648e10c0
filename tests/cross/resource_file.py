"""Reads a classic resource file (the data-fork form the bundle carries): header, data section and
resource map, and the resources it holds by type and id. Written from the file format alone, apart
from the tool that writes the plug-in's file, so that a fault in one does not hide in the other."""
import struct

HEADER_LENGTH = 16


def read_resources(data):
    """{(type, id): bytes} for every resource; ValueError where the file breaks the format."""
    if len(data) < HEADER_LENGTH:
        raise ValueError("shorter than the header")
    data_offset, map_offset, data_length, map_length = struct.unpack_from(">IIII", data, 0)
    if data_offset + data_length > map_offset or map_offset + map_length != len(data):
        raise ValueError("the data section and the map do not fit the file")
    resource_map = data[map_offset:]
    if resource_map[:16] not in (bytes(16), data[:16]):
        raise ValueError("the map does not start with the header or zeros")
    type_list_offset, name_list_offset = struct.unpack_from(">HH", resource_map, 24)
    if name_list_offset > map_length:
        raise ValueError("the name list lies beyond the map")
    (type_count_minus_one,) = struct.unpack_from(">H", resource_map, type_list_offset)
    type_count = (type_count_minus_one + 1) & 0xFFFF
    resources = {}
    for type_index in range(type_count):
        code, count_minus_one, reference_offset = struct.unpack_from(
            ">4sHH", resource_map, type_list_offset + 2 + 8 * type_index)
        for index in range(count_minus_one + 1):
            resource_id, name_offset, _attributes, offset_high, offset_low = struct.unpack_from(
                ">hHBBH", resource_map, type_list_offset + reference_offset + 12 * index)
            offset = offset_high << 16 | offset_low
            if offset + 4 > data_length:
                raise ValueError("a resource lies beyond the data section")
            (length,) = struct.unpack_from(">I", data, data_offset + offset)
            if offset + 4 + length > data_length:
                raise ValueError("a resource runs beyond the data section")
            start = data_offset + offset + 4
            key = (code.decode("mac_roman"), resource_id)
            if key in resources:
                raise ValueError("resource %s %d twice" % key)
            resources[key] = data[start:start + length]
    return resources
