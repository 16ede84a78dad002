#!/usr/bin/env python3
"""The shipped 32-bit quarvel-report.exe reads the machine as the 64-bit one does: both print --json
under the same Wine on the same machine, each under Wine of its own architecture, and every fact
that differs is one that docs/windows-development.md explains (its table of the two programs'
differences, a fact's JSON path in backticks in the first column; [] stands for any index).

Usage: json_bitness_test.py WINE_RUN REPORT_32 REPORT_64 GUIDE
"""

import json
import os
import re
import subprocess
import sys

# The heading of the guide's section whose table names the facts that may differ.
SECTION = "## The 32-bit and the 64-bit programs' facts"


def facts(wine_run, arch, program):
    limit = int(os.environ.get("WINE_RUN_TIMEOUT", "90")) + 30
    done = subprocess.run([wine_run, arch, program, "--json"], capture_output=True, timeout=limit)
    if done.returncode != 0:
        sys.exit(f"{program} --json under {arch}: exit status {done.returncode},"
                 f" {done.stderr.decode(errors='replace')!r}")
    return json.loads(done.stdout)


def flattened(value, path=""):
    """Each leaf of a JSON value under its path: memory.modules[0].sizeBytes."""
    if isinstance(value, dict):
        for key, inner in value.items():
            yield from flattened(inner, f"{path}.{key}" if path else key)
    elif isinstance(value, list):
        yield path, f"a list of {len(value)}"
        for index, inner in enumerate(value):
            yield from flattened(inner, f"{path}[{index}]")
    else:
        yield path, value


def explained(guide):
    """The JSON paths the guide's table names as differing, with [] for any index."""
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    if SECTION not in text:
        sys.exit(f"{guide} has no section {SECTION!r}")
    section = text.split(SECTION, 1)[1].split("\n## ", 1)[0]
    return {match for match in re.findall(r"^\| `([^`]+)`", section, re.MULTILINE)}


def main():
    wine_run, report_32, report_64, guide = sys.argv[1:5]
    facts_32 = dict(flattened(facts(wine_run, "win32", report_32)))
    facts_64 = dict(flattened(facts(wine_run, "win64", report_64)))
    allowed = explained(guide)
    differing = sorted(path for path in facts_32.keys() | facts_64.keys()
                       if facts_32.get(path, "(none)") != facts_64.get(path, "(none)"))
    unexplained = []
    for path in differing:
        general = re.sub(r"\[\d+\]", "[]", path)
        said = "explained" if general in allowed else "NOT EXPLAINED"
        print(f"{path}: 32-bit {facts_32.get(path, '(none)')!r}, 64-bit"
              f" {facts_64.get(path, '(none)')!r} ({said})")
        if general not in allowed:
            unexplained.append(path)
    if unexplained:
        sys.exit(f"{len(unexplained)} facts differ between the 32-bit and the 64-bit program that"
                 f" {guide} does not explain under {SECTION!r}: {', '.join(unexplained)}")
    print(f"{len(facts_32)} facts read; {len(differing)} differ, each explained in the guide")


if __name__ == "__main__":
    main()
