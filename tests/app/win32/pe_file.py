"""What Windows reads of a built program, read from its bytes: the PE header's operating-system and
subsystem versions, the imported functions, and the resources (version information, manifest).
"""

import struct

RT_VERSION = 16
RT_MANIFEST = 24


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as source:
            self.data = source.read()
        if self.data[:2] != b"MZ":
            raise ValueError(f"{path} is not a Windows program")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe : pe + 4] != b"PE\0\0":
            raise ValueError(f"{path} has no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        self.optional = pe + 24
        magic = struct.unpack_from("<H", self.data, self.optional)[0]
        self.pe32_plus = magic == 0x20B
        self.sections = []
        table = self.optional + optional_size
        for index in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", self.data, table + index * 40 + 8)
            self.sections.append((address, size, raw))

    def versions(self):
        """(operating system, subsystem) versions, each (major, minor)."""
        os_major, os_minor, _, _, sub_major, sub_minor = struct.unpack_from(
            "<6H", self.data, self.optional + 40)
        return (os_major, os_minor), (sub_major, sub_minor)

    def directory(self, index):
        """(address, size) of the data directory INDEX."""
        start = self.optional + (112 if self.pe32_plus else 96)
        return struct.unpack_from("<II", self.data, start + index * 8)

    def offset(self, address):
        for start, size, raw in self.sections:
            if start <= address < start + size:
                return address - start + raw
        raise ValueError(f"address {address:#x} is in no section")

    def imports(self):
        """The set of (dll in lower case, function name or #ordinal) the program imports."""
        found = set()
        address, _ = self.directory(1)
        entry = self.offset(address)
        thunk_format, ordinal_flag = ("<Q", 1 << 63) if self.pe32_plus else ("<I", 1 << 31)
        thunk_size = struct.calcsize(thunk_format)
        while True:
            lookup, _, _, name, first = struct.unpack_from("<5I", self.data, entry)
            if name == 0:
                return found
            dll = self.text(self.offset(name)).lower()
            thunk = self.offset(lookup or first)
            while (value := struct.unpack_from(thunk_format, self.data, thunk)[0]) != 0:
                if value & ordinal_flag:
                    found.add((dll, f"#{value & 0xFFFF}"))
                else:
                    found.add((dll, self.text(self.offset(value & 0x7FFFFFFF) + 2)))
                thunk += thunk_size
            entry += 20

    def text(self, offset):
        return self.data[offset : self.data.index(b"\0", offset)].decode("ascii")

    def resources(self, kind):
        """The data of every resource of type KIND, in the order of the resource directory."""
        address, _ = self.directory(2)
        if address == 0:
            return []
        root = self.offset(address)
        found = []

        def walk(table, depth):
            named, numbered = struct.unpack_from("<HH", self.data, table + 12)
            for index in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, table + 16 + index * 8)
                if depth == 0 and ident != kind:
                    continue
                if target & 0x80000000:
                    walk(root + (target & 0x7FFFFFFF), depth + 1)
                else:
                    data, size = struct.unpack_from("<II", self.data, root + target)
                    found.append(self.data[self.offset(data) : self.offset(data) + size])

        walk(root, 0)
        return found


def _align(offset):
    return (offset + 3) & ~3


def _node(blob, start):
    """One node of a version resource: (key, value bytes, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", blob, start)
    key_end = start + 6
    while blob[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = blob[start + 6 : key_end].decode("utf-16-le")
    position = _align(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = blob[position : position + value_size]
    position = _align(position + value_size)
    children = []
    end = start + length
    while position < end:
        child = _node(blob, position)
        children.append(child)
        position = _align(child[3])
    return key, value, children, end


def version_info(blob):
    """(file version, product version, {name: text}) of a VS_VERSIONINFO resource; the versions are
    the fixed part's four numbers, the texts those of every string table."""
    key, fixed, children, _ = _node(blob, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"a version resource called {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != 0xFEEF04BD:
        raise ValueError("a version resource without its fixed file information")

    def four(most, least):
        return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)

    strings = {}
    for name, _, tables, _ in children:
        if name == "StringFileInfo":
            for _, _, entries, _ in tables:
                for entry, text, _, _ in entries:
                    strings[entry] = text.decode("utf-16-le").rstrip("\0")
    return four(file_ms, file_ls), four(product_ms, product_ls), strings
