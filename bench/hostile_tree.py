#!/usr/bin/env python3
"""Lays out a captured tree (quarvel-report --root DIR) as large as the program reads, of one kind:

  processors   a 16 MiB firmware table of populated processors, and a proc/cpuinfo whose model name
               and vendor fill the 1 MiB read of it
  modules      a 16 MiB firmware table of installed memory modules, each with a long locator
  devices      a 16 MiB firmware table of minimal memory modules, about a million
  arrays       a 16 MiB firmware table of header-only memory arrays, about 2.8 million
  strings      a 16 MiB firmware table of one system structure with two 8 MiB strings
  legacy       a 16 MiB firmware table of one system structure whose one string is the byte 0x80
               (not UTF-8: read as Windows-1252, three bytes of text for each)
  largest      a 16 MiB firmware table with more processors, memory arrays, memory modules and
               boards than the program keeps, each with strings longer than it keeps, then
               header-only structures; proc/cpuinfo as for processors
  udev         a 4 MiB udev record of memory modules with long locators, and no firmware table
  damaged      a 16 MiB firmware table whose third structure has a length byte of 2, so that the
               processor and the memory come from proc/cpuinfo as for processors and from the
               4 MiB udev record of udev
  links        sys/class/dmi/id files behind chains of 40 links, each target as long as a link
               holds and made of "a/../" steps

  bench/hostile_tree.py KIND DIR
"""
import os
import struct
import sys

TABLE_LIMIT = 16 << 20  # the most of the firmware table the program reads
FILE_LIMIT = 1 << 20  # the most of proc/cpuinfo it reads
UDEV_LIMIT = 4 << 20  # the most of the udev record it reads


def entry_point(table_length):
    e = bytearray(0x18)
    e[0:5] = b"_SM3_"
    e[0x06] = 0x18
    e[0x07] = 3
    e[0x08] = 3
    e[0x0A] = 1
    e[0x0C:0x10] = struct.pack("<I", table_length)
    e[0x10:0x18] = struct.pack("<Q", 0x20)
    e[0x05] = -sum(e) & 0xFF
    return bytes(e)


def structure(kind, handle, fields, strings=()):
    head = struct.pack("<BBH", kind, 4 + len(fields), handle & 0xFFFF)
    tail = b"".join(s + b"\0" for s in strings) + b"\0" if strings else b"\0\0"
    return head + fields + tail


def fill(one):
    """As many structures as the table holds, one(i) making the i-th."""
    parts, size, i = [], 0, 0
    while True:
        s = one(i)
        if size + len(s) > TABLE_LIMIT:
            return b"".join(parts)
        parts.append(s)
        size += len(s)
        i += 1


def processor(i):
    fields = bytearray(0x1A - 4)
    fields[0x05 - 4] = 3  # central processor
    fields[0x16 - 4 : 0x18 - 4] = struct.pack("<H", 2400)
    fields[0x18 - 4] = 0x41  # populated, enabled
    return structure(4, i, bytes(fields))


def long_processor(i):
    fields = bytearray(processor(i)[4:0x1A])
    fields[0x07 - 4] = 1  # manufacturer, string 1
    fields[0x10 - 4] = 2  # version, string 2
    return structure(4, i, bytes(fields), [b"P" * 300, b"V" * 300])


def largest(i):
    kinds = [long_processor, lambda i: structure(16, i, b"\x03\x03\x03" + b"\xff" * 12),
             lambda i: module(i, b"L" * 300),
             lambda i: structure(2, i, b"\x01\x02", [b"B" * 300, b"N" * 300])]
    if i < 4 * 4100:
        return kinds[i % 4](i)
    return structure(126, i, b"")


def module(i, locator=b""):
    fields = struct.pack("<HHHHH", 0x1000, 0xFFFE, 64, 64, 8192)
    if not locator:
        return structure(17, i, fields)
    fields += b"\x09\x00\x01"  # form factor, set, locator string 1
    return structure(17, i, fields, [locator])


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def table(root, data):
    write(root, "sys/firmware/dmi/tables/smbios_entry_point", entry_point(len(data)))
    write(root, "sys/firmware/dmi/tables/DMI", data)


def lay_out(kind, root):
    write(root, "proc/meminfo", b"MemTotal:       16318444 kB\n")
    if kind in ("processors", "largest"):
        table(root, fill(processor if kind == "processors" else largest))
        half = FILE_LIMIT // 2 - 32
        write(root, "proc/cpuinfo", b"vendor_id\t: " + b"V" * half + b"\nmodel name\t: " +
              b"M" * half + b"\n")
    elif kind == "modules":
        table(root, fill(lambda i: module(i, b"DIMM %d " % i + b"L" * 2000)))
    elif kind == "devices":
        table(root, fill(module))
    elif kind == "arrays":
        table(root, fill(lambda i: structure(16, i, b"")))
    elif kind == "strings":
        half = TABLE_LIMIT // 2 - 64
        table(root, structure(1, 1, b"\x01\x02\x00\x00", [b"S" * half, b"M" * half]))
    elif kind == "legacy":
        table(root, structure(1, 1, b"\x01\x00\x00\x00", [b"\x80" * (TABLE_LIMIT - 64)]))
    elif kind in ("udev", "damaged"):
        if kind == "damaged":
            head = structure(0, 0, b"\x01\x02\x00\x00", [b"BIOS", b"1.0"]) + structure(
                1, 1, b"\x01\x02\x00\x00", [b"Acme", b"T1"])
            damaged = structure(2, 2, b"\x01\x02", [b"Acme", b"Board"])
            damaged = damaged[:1] + b"\x02" + damaged[2:]
            table(root, head + damaged + b"\0" * (TABLE_LIMIT - len(head) - len(damaged)))
            half = FILE_LIMIT // 2 - 32
            write(root, "proc/cpuinfo", b"vendor_id\t: " + b"V" * half + b"\nmodel name\t: " +
                  b"M" * half + b"\n")
        lines, size, i = [], 0, 0
        while True:
            line = b"E:MEMORY_DEVICE_%d_SIZE=1\nE:MEMORY_DEVICE_%d_LOCATOR=%s\n" % (i, i, b"L" * 300)
            if size + len(line) > UDEV_LIMIT:
                break
            lines.append(line)
            size += len(line)
            i += 1
        write(root, "run/udev/data/+dmi:id", b"E:MEMORY_ARRAY_MAX_CAPACITY=1\n" + b"".join(lines))
    elif kind == "links":
        for name in ("sys_vendor", "product_name", "board_vendor", "board_name", "bios_vendor",
                     "bios_version", "product_version", "product_serial"):
            folder = os.path.join(root, "sys/class/dmi/id")
            os.makedirs(os.path.join(folder, "a"), exist_ok=True)
            write(root, "sys/class/dmi/id/%s.0" % name, b"Acme\n")
            for step in range(1, 41):
                target = "%s.%d" % (name, step - 1)
                target = "a/../" * ((4000 - len(target)) // 5) + target
                link = "%s.%d" % (name, step) if step < 40 else name
                os.symlink(target, os.path.join(folder, link))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lay_out(sys.argv[1], sys.argv[2])
