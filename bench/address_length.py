#!/usr/bin/env python3
"""Measures the lookup address quarvel-report sends for each captured machine, and for servers of
48 and 96 sockets made of a captured machine's own memory devices, every socket filled: its length
as a browser sends it (a space as "%20"), against the 2,048 bytes of query string the retailer's
server takes, and how many of the modules it carries.

  bench/address_length.py [QUARVEL_REPORT [DUMP...]]
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostile_tree import entry_point, write  # noqa: E402


def structures(dump):
    """The structures of a dump's table, up to its end-of-table structure."""
    data = open(dump, "rb").read()
    table, offset, found = data[0x20:], 0, []
    while offset + 4 <= len(table):
        kind, length = table[offset], table[offset + 1]
        end = table.index(b"\0\0", offset + length) + 2
        if kind == 127:
            break
        found.append(bytearray(table[offset:end]))
        offset = end
    return found


def installed(s):
    return s[0] == 17 and struct.unpack_from("<H", s, 0x0C)[0] not in (0, 0xFFFF)


def server(dump, sockets):
    """The dump's table with every memory array holding sockets / arrays sockets, all filled with
    copies of its installed memory devices."""
    parts = structures(dump)
    modules = [s for s in parts if installed(s)]
    arrays = [s for s in parts if s[0] == 16]
    for array in arrays:
        struct.pack_into("<H", array, 0x0D, sockets // len(arrays))
    table = [s for s in parts if s[0] != 17]
    for i in range(sockets):
        copy = bytearray(modules[i % len(modules)])
        struct.pack_into("<H", copy, 2, 0x4000 + i)
        table.append(copy)
    return b"".join(table) + bytes([127, 4, 0xFF, 0xFE, 0, 0])


def lay_out(root, table):
    """A captured tree of this firmware table under root."""
    write(root, "sys/firmware/dmi/tables/smbios_entry_point", entry_point(len(table)))
    write(root, "sys/firmware/dmi/tables/DMI", table)
    write(root, "proc/meminfo", b"MemTotal:       16318444 kB\n")


def measure(report, name, table):
    with tempfile.TemporaryDirectory() as root:
        lay_out(root, table)
        run = subprocess.run([report, "--root", root], capture_output=True, check=True)
    address = run.stdout.decode().split("\r\n")[-2]
    sent = quote(address.split("?", 1)[1], safe="%&=,()+/:;@!$*-._~")
    speeds = address.split("&memoryspeeds=")[1].split("&")[0]
    slots = address.split("&totalslots=")[1].split("&")[0]
    print(f"{name:34} {len(sent):5} bytes of query  {speeds.count(','):4} modules sent  "
          f"totalslots={slots}")
    for line in run.stderr.decode().splitlines():
        print(f"{'':34} {line}")


def main():
    report = sys.argv[1] if len(sys.argv) > 1 else "build/default/app/quarvel-report"
    dumps = sys.argv[2:] or sorted(glob.glob("tests/data/smbios-dumps/*.bin"))
    for dump in dumps:
        name = os.path.basename(dump)
        table = open(dump, "rb").read()[0x20:]
        measure(report, name, table)
        for sockets in (48, 96):
            measure(report, f"{name[:-4]}, {sockets} filled", server(dump, sockets))


if __name__ == "__main__":
    main()
