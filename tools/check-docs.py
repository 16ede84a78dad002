#!/usr/bin/env python3
"""Checks the guides against the repository: every relative link in README.md and docs/*.md leads
to a file (and heading) that exists, every repository path they name in code exists, and every
property of quarvel-report's JSON schema has a row in the reference guide, whose rows name no
property the schema lacks. Every preset a `cmake --preset`, `cmake --build --preset` or
`ctest --preset` command names is one of CMakePresets.json's of that kind, and a preset quoted with
a build type in parentheses ("`default` (RelWithDebInfo, ...)") has that build type. Every
constant the guides quote (`kSomething`) is defined in the code, and in a table with a "bound" and
a "constant" column, each number of the bound is the value of a constant of its row and each
numeric constant of the row is one of its numbers.

Usage: check-docs.py [REPO]   (default: the repository this script lies in)
Prints one line per fault, "FILE:LINE: what is wrong", and exits 1 when there is one.
"""
import glob
import json
import os
import re
import sys

SCHEMA = "app/report_json.schema.json"
PRESETS = "CMakePresets.json"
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


PRESET_COMMAND = re.compile(r"\b(cmake|ctest)\b([^`&;|]*?)--preset[ =]([\w-]+)")
BUILD_TYPES = ("RelWithDebInfo", "MinSizeRel", "Release", "Debug")
QUOTED_BUILD_TYPE = re.compile(r"`([\w-]+)`\s*\(([^)]*)\)")
CONSTANT = re.compile(r"k[A-Z][A-Za-z0-9_]*")
CODE_ENDINGS = (".h", ".cpp", ".in", ".rc")
NUMBER = re.compile(r"(?<![\w.,])(\d{1,3}(?:,\d{3})+|\d+)(?:\s*(KiB|MiB|GiB))?(?![\w.])")
UNITS = {None: 1, "KiB": 1 << 10, "MiB": 1 << 20, "GiB": 1 << 30}


def presets(repo):
    """The visible presets of each kind ("configure", "build", "test"), and each configure preset's
    build type as its inherited cache variables give it."""
    data = json.load(open(os.path.join(repo, PRESETS), encoding="utf-8"))
    configure = {p["name"]: p for p in data.get("configurePresets", [])}

    def build_type(name):
        preset = configure[name]
        own = preset.get("cacheVariables", {}).get("CMAKE_BUILD_TYPE")
        if own is not None:
            return own.get("value") if isinstance(own, dict) else own
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            found = build_type(parent)
            if found is not None:
                return found
        return None

    kinds = {kind: {p["name"] for p in data.get(f"{kind}Presets", []) if not p.get("hidden")}
             for kind in ("configure", "build", "test")}
    return kinds, {name: build_type(name) for name in kinds["configure"]}


def check_presets(repo):
    if not os.path.exists(os.path.join(repo, PRESETS)):
        return []
    kinds, build_types = presets(repo)
    faults = []
    for guide in guides(repo):
        for number, line, fenced in lines_of(os.path.join(repo, guide)):
            where = f"{guide}:{number}"
            for code in [line] if fenced else CODE_SPAN.findall(line):
                for tool, between, name in PRESET_COMMAND.findall(code):
                    kind = ("test" if tool == "ctest" else
                            "build" if "--build" in between else "configure")
                    if name not in kinds[kind]:
                        faults.append(f"{where}: no {kind} preset {name} in {PRESETS}")
            if fenced:
                continue
            for name, said in QUOTED_BUILD_TYPE.findall(line):
                named = next((t for t in BUILD_TYPES if re.search(rf"\b{t}\b", said)), None)
                if name in build_types and named and named != build_types[name]:
                    faults.append(f"{where}: the {name} preset builds {build_types[name]}, "
                                  f"not {named}")
    return faults


def integer(expression):
    """The value of a constant's initialiser made of whole numbers, <<, * and parentheses."""
    text = re.sub(r"(?<=\d)[uUlL]+\b", "", expression.replace("'", ""))
    if not re.fullmatch(r"[\d\s()*<]+", text):
        return None
    try:
        return int(eval(text, {"__builtins__": {}}))  # only digits and these operators remain
    except (SyntaxError, ValueError):
        return None


def constants(repo):
    """Each constant the code defines (kSomething = ..., kSomething{...}, kSomething[] = ...),
    with its value where it is a whole number."""
    found = {}
    for folder, subfolders, files in os.walk(repo):
        subfolders[:] = [d for d in subfolders if d != "build" and not d.startswith(".")]
        for file in files:
            if not file.endswith(CODE_ENDINGS):
                continue
            text = open(os.path.join(folder, file), encoding="utf-8", errors="replace").read()
            for m in re.finditer(r"\b(k[A-Z]\w*)\s*(?:\[[^\]]*\]\s*)?(=\s*([^;]*);|\{)", text):
                value = integer(m.group(3)) if m.group(3) else None
                if found.get(m.group(1)) is None:
                    found[m.group(1)] = value
    return found


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def check_constants(repo):
    defined = constants(repo)
    faults = []
    for guide in guides(repo):
        columns = None
        for number, line, fenced in lines_of(os.path.join(repo, guide)):
            where = f"{guide}:{number}"
            spans = [] if fenced else CODE_SPAN.findall(line)
            for name in (s for s in spans if CONSTANT.fullmatch(s)):
                if name not in defined:
                    faults.append(f"{where}: no constant {name} in the code")
            if fenced or not line.lstrip().startswith("|"):
                columns = None
                continue
            cells = table_cells(line)
            if columns is None:
                columns = [c.lower() for c in cells]
                continue
            if "bound" not in columns or "constant" not in columns or set(line) <= set("|-: \n"):
                continue
            bound = cells[columns.index("bound")] if len(cells) > columns.index("bound") else ""
            named = [s for s in CODE_SPAN.findall(cells[columns.index("constant")])
                     if CONSTANT.fullmatch(s) and defined.get(s) is not None]
            values = {int(n.replace(",", "")) * UNITS[unit or None]
                      for n, unit in NUMBER.findall(bound)}
            for value in sorted(values - {defined[n] for n in named}):
                faults.append(f"{where}: the bound {value} is no constant's of its row")
            for name in named:
                if defined[name] not in values:
                    faults.append(
                        f"{where}: {name} is {defined[name]}, which the bound does not say")
    return faults


def main(argv):
    repo = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = (check_links_and_paths(repo) + check_schema(repo) + check_presets(repo)
              + check_constants(repo))
    for fault in faults:
        print(fault)
    print(f"check-docs: {len(guides(repo))} guides, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
