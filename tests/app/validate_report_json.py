#!/usr/bin/env python3
"""quarvel-report --json output against the schema in the repository (app/report_json.schema.json),
and against the facts that tie its fields together, which a schema cannot state.

Usage: validate_report_json.py SCHEMA FILE...
Each FILE holds one output; the exit status is 1 with every error named when one does not hold.
"""

import json
import string
import sys

import jsonschema


# The forms of a module that sits in a socket: such a module is never soldered to the board.
SOCKETED_FORMS = {"SIP", "SIMM", "DIMM", "RIMM", "SODIMM", "SRIMM"}

# What registered says of a module of each buffering but load-reduced, which it may call either.
REGISTERED_OF_BUFFERING = {"unbuffered": False, "registered": True, None: None}

# What a browser leaves as it is in an address; it percent-encodes every other character.
ADDRESS_CHARACTERS = set(string.ascii_letters + string.digits + "-._~:/?#[]@!$&()*+,;=%")


def browser_address(address):
    return "".join(c if c in ADDRESS_CHARACTERS else
                   "".join(f"%{b:02X}" for b in c.encode("utf-8")) for c in address)


def broken_ties(facts):
    """The facts that do not agree with each other, each as one line."""
    memory, processors, sockets = facts["memory"], facts["processors"], facts["processorSockets"]
    broken = []
    sizes = [m["sizeBytes"] for m in memory["modules"]]
    total = sum(sizes) if sizes and None not in sizes and sum(sizes) < 2**64 else None
    if memory["modulesTotalBytes"] != total:
        broken.append(f"memory/modulesTotalBytes: {memory['modulesTotalBytes']}, the modules add"
                      f" up to {total}")
    shown = processors[-1] if processors else {key: None for key in facts["processor"]}
    if facts["processor"] != shown:
        broken.append("processor: not the last of processors")
    if sockets["populated"] is not None:
        if sockets["populatedButDisabled"] > sockets["populated"] or \
                sockets["populated"] > sockets["count"]:
            broken.append(f"processorSockets: {sockets} do not add up")
        if len(processors) != sockets["populated"] - sockets["populatedButDisabled"]:
            broken.append(f"processors: {len(processors)}, the sockets hold"
                          f" {sockets['populated'] - sockets['populatedButDisabled']} enabled")
    if memory["sockets"] is not None:
        installed = sum(1 for s in memory["sockets"] if s["installed"])
        if installed != len(memory["modules"]):
            broken.append(f"memory/sockets: {installed} installed,"
                          f" {len(memory['modules'])} modules")
        # As many sockets as the arrays count, and more only where more hold modules.
        if memory["slotCount"] is not None and \
                len(memory["sockets"]) != max(memory["slotCount"], installed):
            broken.append(f"memory/sockets: {len(memory['sockets'])},"
                          f" slotCount {memory['slotCount']}")
    for i, module in enumerate(memory["modules"]):
        told = REGISTERED_OF_BUFFERING.get(module["buffering"], module["registered"])
        if module["registered"] != told:
            broken.append(f"memory/modules/{i}/registered: {module['registered']} for a"
                          f" buffering of {module['buffering']}")
        if module["formFactor"] in SOCKETED_FORMS and module["soldered"] is not False:
            broken.append(f"memory/modules/{i}/soldered: {module['soldered']} for a"
                          f" {module['formFactor']}")
    if facts["lookupUrl"] != browser_address(facts["lookupAddress"]):
        broken.append("lookupUrl: not lookupAddress as a browser sends it")
    return broken


def errors(schema, text):
    """The ways one output breaks the schema or its ties, each as one line; none when it holds."""
    try:
        facts = json.loads(text)
    except ValueError as error:
        return [f"not JSON: {error}"]
    validator = jsonschema.Draft202012Validator(schema)
    found = [f"{'/'.join(str(p) for p in e.absolute_path) or '(top)'}: {e.message}"
             for e in validator.iter_errors(facts)]
    return found or broken_ties(facts)


def load_schema(path):
    with open(path, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    return schema


def main():
    schema = load_schema(sys.argv[1])
    failed = False
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as file:
            for error in errors(schema, file.read()):
                print(f"{path}: {error}")
                failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
