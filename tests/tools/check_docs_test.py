#!/usr/bin/env python3
"""tools/check-docs.py on small trees, each with one fault planted: the fault is said, with its file
and line, and a sound tree passes."""
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

SCHEMA = """{
  "type": "object",
  "properties": {
    "schemaVersion": {"const": 1},
    "memory": {
      "type": "object",
      "properties": {
        "modules": {"type": "array", "items": {"$ref": "#/$defs/module"}}
      }
    }
  },
  "$defs": {
    "module": {
      "type": "object",
      "properties": {
        "slot": {"type": "string"},
        "bank": {"type": "string"}
      }
    }
  }
}
"""

REFERENCE = """# Reference

| field | meaning |
|---|---|
| `schemaVersion` | the version |
| `memory` | the memory |
| `memory.modules` | the modules |
| `memory.modules[].slot` | the socket |
| `memory.modules[].bank` | the bank |
"""

README = """# Tool

See [the reference](docs/quarvel-report.md#reference) and `app/schema.json`.

```sh
app/schema.json --json
```
"""

# Each case: what to change in the sound tree, and the line the checker must print (None: none).
CASES = [
    ("a sound tree", {}, None),
    ("a link to a missing file",
     {"README.md": README + "[Gone](docs/gone.md)\n"},
     "README.md:8: broken link: docs/gone.md"),
    ("a link to a missing heading",
     {"README.md": README.replace("#reference", "#references")},
     "README.md:3: no heading #references in docs/quarvel-report.md"),
    ("a repository path in code that does not exist",
     {"README.md": README.replace("app/schema.json --json", "app/schemas.json --json")},
     "README.md:6: no such repository path: app/schemas.json"),
    ("a nested property of a $ref with no row",
     {"docs/quarvel-report.md": REFERENCE.replace("| `memory.modules[].bank` | the bank |\n", "")},
     "docs/quarvel-report.md: no row for memory.modules[].bank (app/report_json.schema.json:17)"),
    ("a row for a property the schema lacks",
     {"docs/quarvel-report.md": REFERENCE + "| `memory.modules[].size` | gone |\n"},
     "docs/quarvel-report.md:10: memory.modules[].size is no property of "
     "app/report_json.schema.json"),
]


def lay_out(root, changes):
    files = {"README.md": README, "docs/quarvel-report.md": REFERENCE,
             "app/report_json.schema.json": SCHEMA, "app/schema.json": "{}"}
    files.update(changes)
    for name, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
        with open(os.path.join(root, name), "w", encoding="utf-8") as f:
            f.write(text)


def main():
    failures = 0
    for what, changes, said in CASES:
        with tempfile.TemporaryDirectory() as root:
            lay_out(root, changes)
            run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        faults = run.stdout.splitlines()[:-1]
        expected = [said] if said else []
        if faults != expected or run.returncode != (1 if said else 0):
            failures += 1
            print(f"FAIL {what}: status {run.returncode}, said {faults}, expected {expected}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
