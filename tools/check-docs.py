#!/usr/bin/env python3
"""Checks the guides against the repository: every relative link in README.md and docs/*.md leads
to a file (and heading) that exists, every repository path they name in code exists, and every
property of quarvel-report's JSON schema has a row in the reference guide, whose rows name no
property the schema lacks.

Usage: check-docs.py [REPO]   (default: the repository this script lies in)
Prints one line per fault, "FILE:LINE: what is wrong", and exits 1 when there is one.
"""
import glob
import json
import os
import re
import sys

SCHEMA = "app/report_json.schema.json"
REFERENCE = "docs/quarvel-report.md"
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE_SPAN = re.compile(r"`([^`]+)`")
FENCE = re.compile(r"^\s*```")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FIELD_ROW = re.compile(r"^\|\s*([^|]*?)\s*\|")
SOURCE_ENDINGS = (".cpp", ".h", ".py", ".sh", ".cmake", ".json", ".txt", ".in", ".md", ".png",
                  ".rc", ".svg", ".xml", ".desktop", ".bin")


def guides(repo):
    return ["README.md"] + sorted(os.path.relpath(p, repo)
                                  for p in glob.glob(os.path.join(repo, "docs", "*.md")))


def slug(heading):
    """The anchor GitHub gives a heading."""
    text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", lambda m: m.group(1) or "", heading)
    return re.sub(r"[^\w\- ]", "", text.strip().lower()).replace(" ", "-")


def anchors(path):
    found, counts = set(), {}
    for _, line, fenced in lines_of(path):
        m = None if fenced else HEADING.match(line)
        if m:
            base = slug(m.group(2))
            n = counts.get(base, 0)
            found.add(base if n == 0 else f"{base}-{n}")
            counts[base] = n + 1
    return found


def lines_of(path):
    """Each line with its number and whether it lies inside a fenced code block."""
    fenced = False
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        yield number, line, fenced


def repository_paths(line, fenced, top):
    """The words of a code span or a code block that name a file or folder of the repository."""
    words = line.split() if fenced else [w for span in CODE_SPAN.findall(line) for w in span.split()]
    for word in words:
        word = word.split("=")[-1].strip("\"'(),;:.").removeprefix("./")
        if not word or any(c in word for c in "$<>{}~\\") or "://" in word or word.startswith("/"):
            continue
        first = word.split("/")[0]
        if "/" in word and (first in top or (word.endswith(SOURCE_ENDINGS) and first != "build")):
            yield word


def check_links_and_paths(repo):
    faults = []
    top = {name for name in os.listdir(repo)
           if name != "build" and (not name.startswith(".") or name == ".ci")
           and os.path.isdir(os.path.join(repo, name))}
    for guide in guides(repo):
        path = os.path.join(repo, guide)
        for number, line, fenced in lines_of(path):
            where = f"{guide}:{number}"
            for word in repository_paths(line, fenced, top):
                if not glob.glob(os.path.join(repo, word)):
                    faults.append(f"{where}: no such repository path: {word}")
            if fenced:
                continue
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue
                file, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
                if not os.path.exists(linked):
                    faults.append(f"{where}: broken link: {target}")
                elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                    faults.append(f"{where}: no heading #{anchor} in {os.path.relpath(linked, repo)}")
    return faults


def key_lines(text):
    """The line of each key of a JSON text, by its path of keys."""
    lines, stack = {}, []
    for m in re.finditer(r'("(?:[^"\\]|\\.)*")(\s*:)?|[{}\[\]]', text):
        token = m.group()
        if token in ("{", "["):
            stack.append(None)
        elif token in ("}", "]"):
            stack.pop()
        elif m.group(2):
            stack[-1] = json.loads(m.group(1))
            lines[tuple(k for k in stack if k is not None)] = text.count("\n", 0, m.start()) + 1
    return lines


def schema_properties(schema):
    """Each property of the schema, by where it is defined, with every path a report shows it at."""
    found = {}

    def walk(node, path, pointer, through):
        if "$ref" in node:
            ref = tuple(node["$ref"].lstrip("#/").split("/"))
            if ref not in through:
                target = schema
                for key in ref:
                    target = target[key]
                walk(target, path, ref, through | {ref})
        for name, sub in node.get("properties", {}).items():
            where = pointer + ("properties", name)
            child = f"{path}.{name}" if path else name
            found.setdefault(where, []).append(child)
            walk(sub, child, where, through)
        if isinstance(node.get("items"), dict):
            walk(node["items"], path + "[]", pointer + ("items",), through)
        for i, option in enumerate(node.get("anyOf", [])):
            walk(option, path, pointer + ("anyOf", i), through)

    walk(schema, "", (), frozenset())
    return found


def documented_fields(path):
    """The field paths the reference guide's table rows name in their first cell, with lines."""
    fields = {}
    for number, line, fenced in lines_of(path):
        m = None if fenced else FIELD_ROW.match(line)
        if m:
            for field in CODE_SPAN.findall(m.group(1)):
                fields.setdefault(field, number)
    return fields


def check_schema(repo):
    text = open(os.path.join(repo, SCHEMA), encoding="utf-8").read()
    properties = schema_properties(json.loads(text))
    lines = key_lines(text)
    reference = os.path.join(repo, REFERENCE)
    if not os.path.exists(reference):
        return [f"{REFERENCE}:1: the JSON reference is missing"]
    documented = documented_fields(reference)
    faults = []
    for pointer, paths in properties.items():
        if not any(p in documented for p in paths):
            line = lines.get(tuple(k for k in pointer if not isinstance(k, int)), 1)
            faults.append(f"{REFERENCE}: no row for {paths[0]} ({SCHEMA}:{line})")
    every_path = {p for paths in properties.values() for p in paths}
    for field, line in documented.items():
        if re.fullmatch(r"[A-Za-z][\w.\[\]]*", field) and field not in every_path and (
                field.split(".")[0].removesuffix("[]") in json.loads(text)["properties"]):
            faults.append(f"{REFERENCE}:{line}: {field} is no property of {SCHEMA}")
    return faults


def main(argv):
    repo = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check_links_and_paths(repo) + check_schema(repo)
    for fault in faults:
        print(fault)
    print(f"check-docs: {len(guides(repo))} guides, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
