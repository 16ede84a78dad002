#!/usr/bin/env python3
"""quarvel-report --json and --version as a script meets them, on this machine's management
service (Wine's on Windows): one JSON object that holds to the schema in the repository, the
lookup address the text report ends with, and the project's version.

Usage: quarvel_report_json_check.py SCHEMA VERSION PROGRAM [RUNNER...]
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from validate_report_json import errors, load_schema  # noqa: E402


# What quarvel-report may say of a machine it reads whole: that the memory facts come from udev's
# record, as they do for an ordinary user, who may not read the firmware table.
MEMORY_SOURCE = b"quarvel-report: the memory facts come from udev's record, "


def run(command):
    # Within the time limit tools/wine-run was given, when it was given one.
    limit = int(os.environ.get("WINE_RUN_TIMEOUT", "90")) + 30
    done = subprocess.run(command, capture_output=True, timeout=limit)
    said = [line for line in done.stderr.splitlines() if not line.startswith(MEMORY_SOURCE)]
    if done.returncode != 0 or said:
        sys.exit(f"{command[-1]}: exit status {done.returncode}, {done.stderr.decode()!r}")
    return done.stdout.decode("utf-8")


def main():
    schema, version, program, runner = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    output = run(runner + [program, "--json"])
    broken = errors(load_schema(schema), output)
    if broken:
        sys.exit("--json does not hold to the schema:\n" + "\n".join(broken))
    facts = json.loads(output)
    memory = facts["memory"]
    if not memory["osReportedBytes"]:
        sys.exit("no memory reported by the operating system")

    report = run(runner + [program])
    address = report.split("\r\n")[-2]
    if facts["lookupAddress"] != address:
        sys.exit(f"lookupAddress {facts['lookupAddress']!r}, the report's {address!r}")

    shown = run(runner + [program, "--version"])
    if shown != f"quarvel-report {version}\n":
        sys.exit(f"--version printed {shown!r}")
    print(f"{len(memory['modules'])} modules, {len(facts['processors'])} processors,"
          f" {memory['osReportedBytes']} bytes; {shown.strip()}")
    for module in memory["modules"]:
        print(f"  {json.dumps(module)}")


if __name__ == "__main__":
    main()
