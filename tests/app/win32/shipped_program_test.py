#!/usr/bin/env python3
"""A built Windows program as Windows meets it, read from its bytes: the PE header names the
programs' floor as its operating system and subsystem, every import is in the checked-in list with
a version no newer than the floor, the manifest declares the floor and every later Windows, and the
version information shows what the file's properties should.

Usage: shipped_program_test.py PROGRAM --floor 6.1 --imports LIST --version 1.0.0
           --description TEXT [--company NAME]
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from case_table import Failed, run_cases  # noqa: E402
from pe_file import RT_MANIFEST, RT_VERSION, PeFile, version_info  # noqa: E402

# The manifest's supportedOS identifiers, with the Windows version each names (Windows 11 shares
# Windows 10's).
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": (6, 0),  # Windows Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": (6, 1),  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": (6, 2),  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": (6, 3),  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": (10, 0),  # Windows 10 and 11
}


def version(text):
    return tuple(int(part) for part in text.split("."))


def dotted(numbers):
    return ".".join(str(number) for number in numbers)


def listed_imports(path):
    """{(dll, function): version} of the checked-in list."""
    listed = {}
    with open(path) as source:
        for number, line in enumerate(source, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                dll, function, introduced = line.split()
                listed[(dll.lower(), function)] = (version(introduced), number)
    return listed


def floor_in_pe_header(program, args):
    system, subsystem = program.versions()
    if system != args.floor or subsystem != args.floor:
        raise Failed(f"operating system {dotted(system)}, subsystem {dotted(subsystem)}; the floor "
                     f"is {dotted(args.floor)}")


def imports_listed(program, args):
    listed = listed_imports(args.imports)
    problems = []
    for dll, function in sorted(program.imports()):
        if (dll, function) not in listed:
            problems.append(f"{dll} {function} is imported but not in {args.imports}: add it with "
                            "the Windows version Microsoft's documentation gives")
        elif listed[(dll, function)][0] > args.floor:
            introduced, line = listed[(dll, function)]
            problems.append(f"{dll} {function} came with Windows {dotted(introduced)} "
                            f"({args.imports}:{line}), after the floor {dotted(args.floor)}")
    if problems:
        raise Failed("\n  ".join(problems))


def manifest_declares_the_floor(program, args):
    manifests = program.resources(RT_MANIFEST)
    if len(manifests) != 1:
        raise Failed(f"{len(manifests)} manifests")
    text = manifests[0].decode("utf-8")
    declared = set(re.findall(r'<supportedOS Id="([^"]+)"', text))
    expected = {ident for ident, since in SUPPORTED_OS.items() if since >= args.floor}
    if declared != expected:
        raise Failed(f"supportedOS {sorted(declared)}, expected {sorted(expected)}")
    if 'requestedExecutionLevel level="asInvoker"' not in text:
        raise Failed("the manifest does not ask to run as the user who starts it")


def version_resource(program, args):
    resources = program.resources(RT_VERSION)
    if len(resources) != 1:
        raise Failed(f"{len(resources)} version resources")
    file_version, product_version, strings = version_info(resources[0])
    numbers = version(args.version) + (0,)
    if file_version != numbers or product_version != numbers:
        raise Failed(f"file version {file_version}, product version {product_version}")
    expected = {
        "FileDescription": args.description,
        "FileVersion": args.version,
        "InternalName": os.path.splitext(os.path.basename(args.program))[0],
        "OriginalFilename": os.path.basename(args.program),
        "ProductName": "Quarvel",
        "ProductVersion": args.version,
    }
    if args.company:
        expected["CompanyName"] = args.company
    if strings != expected:
        raise Failed(f"{strings}, expected {expected}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--floor", type=version, required=True)
    parser.add_argument("--imports", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--description", required=True)
    parser.add_argument("--company", default="")
    parser.add_argument("--manifest", action="store_true", help="the program has a manifest")
    args = parser.parse_args()
    program = PeFile(args.program)
    cases = [floor_in_pe_header, imports_listed, version_resource]
    if args.manifest:
        cases.append(manifest_declares_the_floor)
    return run_cases([(case.__name__, lambda work, case=case: case(program, args))
                      for case in cases], "quarvel-shipped-")


if __name__ == "__main__":
    sys.exit(main())
