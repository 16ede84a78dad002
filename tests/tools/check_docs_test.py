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

PRESETS = """{
  "version": 6,
  "configurePresets": [
    {"name": "base", "hidden": true, "cacheVariables": {"CMAKE_BUILD_TYPE": "Debug"}},
    {"name": "default", "inherits": "base",
     "cacheVariables": {"CMAKE_BUILD_TYPE": "RelWithDebInfo"}},
    {"name": "sanitize", "inherits": ["base", "default"]}
  ],
  "buildPresets": [{"name": "default", "configurePreset": "default"}],
  "testPresets": [{"name": "sanitize", "configurePreset": "sanitize"}]
}
"""

LIMITS = """inline constexpr int kLinkLimit = 40;
constexpr std::size_t kStepLimit = 1 << 10;
constexpr char kNotice[] = "...";
constexpr unsigned kDepthLimit = 8u;
"""

BUILDING = """# Building

`default` (RelWithDebInfo, every test) and `sanitize` (Debug): `cmake --preset sanitize`,
`cmake --build --preset default`, then `ctest --preset sanitize`. The notice is `kNotice`.

| what | bound | constant |
|---|---|---|
| the walk | 40 links, 1,024 steps | `kLinkLimit`, `kStepLimit` (`app/limits.h`) |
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
    ("a configure preset that does not exist",
     {"docs/building.md": BUILDING.replace("--preset sanitize`,", "--preset sanitise`,")},
     "docs/building.md:3: no configure preset sanitise in CMakePresets.json"),
    ("a build command naming a preset that only configures",
     {"docs/building.md":
      BUILDING.replace("--build --preset default", "--build --preset sanitize")},
     "docs/building.md:4: no build preset sanitize in CMakePresets.json"),
    ("a preset quoted with another build type",
     {"docs/building.md": BUILDING.replace("(RelWithDebInfo,", "(Debug,")},
     "docs/building.md:3: the default preset builds RelWithDebInfo, not Debug"),
    ("a preset whose build type comes from the first preset it inherits",
     {"docs/building.md": BUILDING.replace("(Debug)", "(RelWithDebInfo)")},
     "docs/building.md:3: the sanitize preset builds Debug, not RelWithDebInfo"),
    ("a constant the code does not define",
     {"docs/building.md": BUILDING.replace("`kNotice`", "`kNoticeText`")},
     "docs/building.md:4: no constant kNoticeText in the code"),
    ("a bound's constant that is another of the same file",
     {"docs/building.md": BUILDING.replace("`kLinkLimit`, ", "")},
     "docs/building.md:8: the bound 40 is no constant's of its row"),
    ("a constant whose value the bound does not say",
     {"docs/building.md": BUILDING.replace("`kStepLimit`", "`kStepLimit`, `kDepthLimit`")},
     "docs/building.md:8: kDepthLimit is 8, which the bound does not say"),
]


def lay_out(root, changes):
    files = {"README.md": README, "docs/quarvel-report.md": REFERENCE,
             "app/report_json.schema.json": SCHEMA, "app/schema.json": "{}",
             "CMakePresets.json": PRESETS, "app/limits.h": LIMITS, "docs/building.md": BUILDING}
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
