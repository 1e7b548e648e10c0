#!/usr/bin/env python3
"""Holds the includes of hostsim/model/ to its rooms, as docs/architecture.md lists them under
"The object model's rooms", top room first: a file includes only files of its own room or of the
rooms below it, and no files include each other in a loop (a source and its header counting as
one). Every file of hostsim/model/ must lie in a listed room.

Usage: check_model_rooms.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"model/([^"]+)"', re.MULTILINE)
ROOM_ROW = re.compile(r"^\| `([^`]+)` \|")


def listed_rooms(architecture):
    """The rooms of the architecture page's table, top first: a folder ("documents/") or a
    file's stem at the model's top ("script_host.*")."""
    text = architecture.read_text(encoding="utf-8")
    section = text.split("## The object model's rooms", 1)
    if len(section) < 2:
        sys.exit(f"{architecture}: no section \"The object model's rooms\"")
    table = section[1].split("\n## ", 1)[0]
    rooms = [m.group(1) for line in table.splitlines() if (m := ROOM_ROW.match(line))]
    return [room for room in rooms if room != "Room"]


def room_of(relative, rooms):
    """The room a path under hostsim/model/ lies in, or None."""
    for room in rooms:
        if room.endswith("/") and relative.startswith(room):
            return room
        if room.endswith(".*") and "/" not in relative and relative.startswith(room[:-1]):
            return room
    return None


def find_loop(edges):
    """One loop of units that include each other, as a list, or None."""
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        path.append(unit)
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == "open":
                return path[path.index(other):] + [other]
            if other not in state:
                loop = visit(other, path)
                if loop:
                    return loop
        path.pop()
        state[unit] = "done"
        return None

    for unit in sorted(edges):
        if unit not in state:
            loop = visit(unit, [])
            if loop:
                return loop
    return None


def main():
    top = pathlib.Path(sys.argv[1])
    model = top / "hostsim" / "model"
    rooms = listed_rooms(top / "docs" / "architecture.md")
    rank = {room: place for place, room in enumerate(rooms)}
    faults = []
    edges = {}
    for path in sorted(model.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(model).as_posix()
        room = room_of(relative, rooms)
        if room is None:
            faults.append(f"hostsim/model/{relative} lies in no room of docs/architecture.md's "
                          "table \"The object model's rooms\": put it in one, or add its room "
                          "to the table at its place")
            continue
        unit = relative.rsplit(".", 1)[0]
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            other_room = room_of(included, rooms)
            if other_room is None:
                continue  # a file that is not there fails the build, not this check
            other_unit = included.rsplit(".", 1)[0]
            if other_unit != unit:
                edges.setdefault(unit, set()).add(other_unit)
            if rank[other_room] < rank[room]:
                faults.append(f"hostsim/model/{relative} (room {room}) includes model/{included} "
                              f"of {other_room}, a room above it: an arrow back up")
    loop = find_loop(edges)
    if loop:
        faults.append("files that include each other in a loop (a source and its header as one): "
                      + " -> ".join(loop))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"hostsim/model/: {len(rooms)} rooms, every include downward, no loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
