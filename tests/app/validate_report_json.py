#!/usr/bin/env python3
"""quarvel-report --json output against the schema in the repository (app/report_json.schema.json).

Usage: validate_report_json.py SCHEMA FILE...
Each FILE holds one output; the exit status is 1 with every error named when one does not hold.
"""

import json
import sys

import jsonschema


def errors(schema, text):
    """The ways one output breaks the schema, each as one line; none when it holds."""
    try:
        facts = json.loads(text)
    except ValueError as error:
        return [f"not JSON: {error}"]
    validator = jsonschema.Draft202012Validator(schema)
    return [f"{'/'.join(str(p) for p in e.absolute_path) or '(top)'}: {e.message}"
            for e in validator.iter_errors(facts)]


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
