#!/usr/bin/env python3
"""quarvel-report --json and --version as a script meets them, on this machine's management
service (Wine's on Windows): one JSON object of the documented shape, numbers as numbers, the
lookup address the text report ends with, and the project's version.

Usage: quarvel_report_json_check.py VERSION PROGRAM [RUNNER...]
"""

import json
import subprocess
import sys

TEXT = (str, type(None))
NUMBER = (int, type(None))
SHAPE = {
    "system": {"manufacturer": TEXT, "model": TEXT, "version": TEXT, "identifyingNumber": TEXT,
               "type": TEXT},
    "board": {"manufacturer": TEXT, "model": TEXT},
    "bios": {"manufacturer": TEXT, "version": TEXT},
    "processor": {"name": TEXT, "manufacturer": TEXT, "speedMHz": NUMBER, "fsbMHz": NUMBER},
    "memory": {"manufacturer": TEXT, "installedBytes": NUMBER, "maximumBytes": NUMBER,
               "slotCount": NUMBER, "modules": list},
    "lookupAddress": str,
}
MODULE = {"slot": TEXT, "sizeBytes": NUMBER, "speedMHz": NUMBER, "typeCode": NUMBER}


def run(command):
    done = subprocess.run(command, capture_output=True, timeout=120)
    if done.returncode != 0 or done.stderr:
        sys.exit(f"{command[-1]}: exit status {done.returncode}, {done.stderr.decode()!r}")
    return done.stdout.decode("utf-8")


def check_shape(value, shape, where):
    if list(value) != list(shape):
        sys.exit(f"{where}: keys {list(value)}, not {list(shape)}")
    for key, kind in shape.items():
        if isinstance(kind, dict):
            check_shape(value[key], kind, f"{where}.{key}")
        elif not isinstance(value[key], kind) or isinstance(value[key], bool):
            sys.exit(f"{where}.{key}: {value[key]!r} is not {kind}")


def main():
    version, program, runner = sys.argv[1], sys.argv[2], sys.argv[3:]
    facts = json.loads(run(runner + [program, "--json"]))
    check_shape(facts, SHAPE, "the object")
    for i, module in enumerate(facts["memory"]["modules"]):
        check_shape(module, MODULE, f"memory.modules[{i}]")
    if not facts["memory"]["installedBytes"]:
        sys.exit("no installed memory")

    report = run(runner + [program])
    address = report.split("\r\n")[-2]
    if facts["lookupAddress"] != address:
        sys.exit(f"lookupAddress {facts['lookupAddress']!r}, the report's {address!r}")

    shown = run(runner + [program, "--version"])
    if shown != f"quarvel-report {version}\n":
        sys.exit(f"--version printed {shown!r}")
    print(f"{len(facts['memory']['modules'])} modules, {facts['memory']['installedBytes']} bytes;"
          f" {shown.strip()}")


if __name__ == "__main__":
    main()
