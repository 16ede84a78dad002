#!/usr/bin/env python3
"""The schema and the validator turn away what the README promises a script never meets: each
case breaks one promise in a real output, and must be named as broken; the output itself holds, and
so does each text a machine may give that keeps the promises (HOLDS).

Usage: report_schema_test.py SCHEMA PROGRAM DUMP
PROGRAM is quarvel-report, DUMP a firmware table in dmidecode --dump-bin's layout.
"""

import copy
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from validate_report_json import errors, load_schema  # noqa: E402


def output_of(program, dump):
    """quarvel-report --json of the machine of the dump."""
    with tempfile.TemporaryDirectory() as tree, open(dump, "rb") as file:
        data = file.read()
        tables = os.path.join(tree, "sys/firmware/dmi/tables")
        os.makedirs(tables)
        with open(os.path.join(tables, "smbios_entry_point"), "wb") as out:
            out.write(data[:32])
        with open(os.path.join(tables, "DMI"), "wb") as out:
            out.write(data[32:])
        os.makedirs(os.path.join(tree, "proc"))
        with open(os.path.join(tree, "proc/meminfo"), "w") as out:
            out.write("MemTotal: 23792736 kB\n")
        done = subprocess.run([program, "--root", tree, "--json"], capture_output=True, check=True)
        return done.stdout.decode("utf-8")


def setter(path, value):
    """A change that sets the field at path ("memory/modules/0/sizeBytes") to value."""
    def change(facts):
        *parents, last = path.split("/")
        for key in parents:
            facts = facts[int(key) if key.isdigit() else key]
        key = int(last) if last.isdigit() else last
        facts[key] = value(facts[key]) if callable(value) else value
    return change


CASES = [
    ("an empty text", setter("system/model", "")),
    ("a text of blanks", setter("bios/version", "   ")),
    ("a text with outer blanks", setter("board/model", " 20L8S07A14")),
    ("a text ending in a blank", setter("system/asRead/version", "ThinkPad ")),
    ("a line feed", setter("system/model", "20L8\n07A14")),
    ("a final line feed", setter("memory/modules/0/slot", "ChannelA-DIMM0\n")),
    ("a tab", setter("memory/modules/0/bank", "BANK\t0")),
    ("an escape", setter("memory/modules/0/partNumber", "\x1b[31mRED")),
    ("a C1 control", setter("bios/manufacturer", "LEN\x85OVO")),
    ("a right-to-left override", setter("memory/modules/1/manufacturer", "Sam\u202esung")),
    ("a leading ideographic space", setter("board/model", "\u300020L8S07A14")),
    ("a trailing no-break space", setter("bios/manufacturer", "LENOVO\u00a0")),
    ("a trailing em space", setter("system/asRead/manufacturer", "LENOVO\u2003")),
    ("a soft hyphen", setter("system/asRead/model", "Sys\u00adtem Product Name")),
    ("a zero-width joiner", setter("memory/modules/0/manufacturer", "Sam\u200dsung")),
    ("a variation selector", setter("memory/modules/0/partNumber", "M471\ufe0f")),
    ("a tag character", setter("bios/version", "N2IET\U000e0026")),
    ("a noncharacter", setter("board/manufacturer", "LENOVO\ufffe")),
    ("a number past 2^64 - 1", setter("memory/modules/0/sizeBytes", 2**64)),
    ("a negative number", setter("memory/slotCount", -1)),
    ("a number as text", setter("memory/maximumBytes", "34359738368")),
    ("a fraction", setter("processor/speedMHz", 1900.5)),
    ("a speed of 0", setter("memory/modules/0/speedMTps", 0)),
    ("a soldered SODIMM", setter("memory/modules/0/soldered", True)),
    ("a rank of 0", setter("memory/modules/0/rank", 0)),
    ("a rank beyond four bits", setter("memory/modules/1/rank", 16)),
    ("a voltage of 0", setter("memory/modules/1/configuredVoltageMillivolts", 0)),
    ("a type detail as text", setter("memory/modules/0/registered", "Unbuffered")),
    ("a buffering of no name", setter("memory/modules/0/buffering", "buffered")),
    ("an unbuffered module said registered", setter("memory/modules/0/buffering", "registered")),
    ("a buffering the type detail does not say", setter("memory/modules/1/buffering", None)),
    ("an unknown error correction", setter("memory/errorCorrection", "Unknown")),
    ("the old speed key", setter("memory/modules/0/speedMHz", 2400)),
    ("schema version 1", setter("schemaVersion", 1)),
    ("a total that is not the sum", setter("memory/modulesTotalBytes", lambda n: n + 1)),
    ("a processor that is not the last", setter("processor/name", "Another CPU")),
    ("more disabled sockets than the processors say",
     setter("processorSockets/populatedButDisabled", 1)),
    ("an empty socket for a module", setter("memory/sockets/0/installed", False)),
    ("more slots than sockets listed", setter("memory/slotCount", 4)),
    ("an address with a space", setter("lookupUrl", lambda url: url.replace("%20", " "))),
    ("an address with a quotation mark", setter("lookupUrl", lambda url: url + '"')),
]


# Texts a machine may give, which the schema must take.
HOLDS = [
    ("blanks inside", setter("board/model", "20L8\u00a0S07A14 \u3000x")),
    ("accents, combining ones too", setter("bios/manufacturer", "Caf\u00e9 e\u0301")),
    ("an emoji beyond the first plane", setter("memory/modules/0/manufacturer", "Acme \U0001f600")),
    ("a replacement character", setter("system/asRead/model", "\ufffd")),
]


def main():
    schema_path, program, dump = sys.argv[1:4]
    schema = load_schema(schema_path)
    failures = []
    if not schema.get("$id"):
        failures.append("the schema has no $id")
    text = output_of(program, dump)
    found = errors(schema, text)
    if found:
        sys.exit("the real output breaks the schema:\n" + "\n".join(found))
    facts = json.loads(text)
    for name, change in CASES:
        broken = copy.deepcopy(facts)
        change(broken)
        if not errors(schema, json.dumps(broken)):
            failures.append(f"{name}: not named as broken")
    for name, change in HOLDS:
        held = copy.deepcopy(facts)
        change(held)
        failures += [f"{name}: {error}" for error in errors(schema, json.dumps(held))]
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(CASES)} broken promises named")


if __name__ == "__main__":
    main()
