#!/usr/bin/env python3
"""Writes inventory/unicode_tables.cpp, the character classes the display rule and the text cut
use, from Unicode's data files (Debian's unicode-data package):

  ignorable    what Unicode draws as nothing, which the display removes:
               Default_Ignorable_Code_Point
  controls     what steers the layout instead of showing, which the display shows as a space:
               general categories Cc, Cf, Zl and Zp and Noncharacter_Code_Point, less the ignorable
  white space  White_Space, which the display trims off both ends of a text
  grapheme     the Grapheme_Cluster_Break values other than Other, and Extended_Pictographic;
               the Hangul syllables as one range, since which are LV and which LVT follows from
               their code (Unicode's chapter 3.12), as checked here

and the pattern of app/report_json.schema.json's texts from the same classes: no character the
display removes or shows as a space, and no White_Space at either end.

  tools/make-unicode-tables.py [UNICODE_DIR]     writes both, from /usr/share/unicode by default
  tools/make-unicode-tables.py --check UNICODE_DIR TABLES SCHEMA
                                                 fails unless TABLES and SCHEMA's text pattern are
                                                 what UNICODE_DIR makes
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "inventory", "unicode_tables.cpp")
SCHEMA = os.path.join(HERE, "..", "app", "report_json.schema.json")

GRAPHEME_KINDS = {
    "CR": "CR", "LF": "LF", "Control": "Control", "Extend": "Extend", "ZWJ": "ZWJ",
    "Regional_Indicator": "RegionalIndicator", "Prepend": "Prepend",
    "SpacingMark": "SpacingMark", "L": "L", "V": "V", "T": "T", "LV": "HangulSyllable",
    "LVT": "HangulSyllable",
    "Extended_Pictographic": "ExtendedPictographic",
}


def property_ranges(path, wanted):
    """(first, last, value) for each line of a property file whose value is in wanted."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = [x.strip() for x in line.split("#")[0].split(";")]
            if len(fields) < 2 or fields[1] not in wanted:
                continue
            first, _, last = fields[0].partition("..")
            found.append((int(first, 16), int(last or first, 16), fields[1]))
    return found


def categories(path, wanted):
    """(first, last, category) for the characters of UnicodeData.txt in the wanted categories."""
    found, start = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            code, name, category = line.split(";")[:3]
            code = int(code, 16)
            if name.endswith(", First>"):
                start = code
                continue
            first = start if name.endswith(", Last>") else code
            start = None
            if category in wanted:
                found.append((first, code, category))
    return found


def merged(ranges):
    """Ranges of one value each, sorted, with touching ranges of the same value joined; an
    overlap of two values is an error."""
    out = []
    for first, last, value in sorted(ranges):
        if out and first <= out[-1][1] and out[-1][2] != value:
            sys.exit(f"{first:04X}: both {out[-1][2]} and {value}")
        if out and first <= out[-1][1] + 1 and out[-1][2] == value:
            out[-1] = (out[-1][0], max(out[-1][1], last), value)
        else:
            out.append((first, last, value))
    return out


def codes(ranges):
    """The set of code points the ranges hold."""
    return {c for first, last, _ in ranges for c in range(first, last + 1)}


def ranges_of(code_points):
    """Sorted (first, last, "") ranges of a set of code points, touching ones joined."""
    return merged((c, c, "") for c in code_points)


def version(unicode_dir):
    with open(os.path.join(unicode_dir, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        return re.search(r"DerivedCoreProperties-([\d.]+)\.txt", f.readline()).group(1)


def classes(unicode_dir):
    """The ignorable, control and White_Space characters, each as sorted ranges."""
    at = lambda *p: os.path.join(unicode_dir, *p)
    ignorable = codes(property_ranges(at("DerivedCoreProperties.txt"),
                                      {"Default_Ignorable_Code_Point"}))
    controls = codes(categories(at("UnicodeData.txt"), {"Cc", "Cf", "Zl", "Zp"}))
    controls |= codes(property_ranges(at("PropList.txt"), {"Noncharacter_Code_Point"}))
    white = codes(property_ranges(at("PropList.txt"), {"White_Space"}))
    return ranges_of(ignorable), ranges_of(controls - ignorable), ranges_of(white)


def character_class(ranges):
    """A regular expression's class of the ranges' characters, each written as itself: a pattern
    that Python's re and ECMAScript's RegExp with its u flag read alike."""
    out = ""
    for first, last, _ in ranges:
        if any(c in (first, last) for c in map(ord, "\\]^-")):
            sys.exit(f"{first:04X}..{last:04X}: a character a class must escape")
        out += chr(first) if first == last else chr(first) + "-" + chr(last)
    return "[" + out + "]"


def text_pattern(unicode_dir):
    """What the schema holds a text to: one character at least, none that the display removes
    or shows as a space, and no White_Space at either end."""
    ignorable, controls, white = classes(unicode_dir)
    cleaned = character_class(merged(ignorable + controls))
    blank = character_class(white)
    return f"^(?![\\s\\S]*{cleaned})(?!{blank})(?![\\s\\S]*{blank}$)[\\s\\S]+$"


def table(name, entry_type, rows):
    lines = [f"constexpr std::array<{entry_type}, {len(rows)}> {name}{{{{"]
    lines += [f"    {{{row}}}," for row in rows]
    return lines + ["}};", ""]


def generate(unicode_dir):
    at = lambda *p: os.path.join(unicode_dir, *p)
    ignorable, controls, white = classes(unicode_dir)
    grapheme = property_ranges(at("auxiliary", "GraphemeBreakProperty.txt"), GRAPHEME_KINDS)
    grapheme += property_ranges(at("emoji", "emoji-data.txt"), {"Extended_Pictographic"})
    syllables = {c: v for f, l, v in grapheme if v in ("LV", "LVT") for c in range(f, l + 1)}
    if syllables != {c: "LVT" if (c - 0xAC00) % 28 else "LV" for c in range(0xAC00, 0xD7A4)}:
        sys.exit("the Hangul syllables are not those of Unicode's chapter 3.12")
    grapheme = merged((f, l, GRAPHEME_KINDS[v]) for f, l, v in grapheme)

    plain = lambda ranges: [f"0x{f:04X}, 0x{l:04X}" for f, l, _ in ranges]
    lines = [
        f"// Made by tools/make-unicode-tables.py from Unicode {version(unicode_dir)}'s data files:"
        " do not edit.",
        "// clang-format off",
        '#include "inventory/unicode_tables.h"',
        "",
        "#include <array>",
        "",
        "namespace quarvel::unicode {",
        "namespace {",
        "",
    ]
    lines += table("kIgnorable", "CodeRange", plain(ignorable))
    lines += table("kControls", "CodeRange", plain(controls))
    lines += table("kWhiteSpace", "CodeRange", plain(white))
    lines += table("kGraphemeBreaks", "GraphemeRange",
                   [f"0x{f:04X}, 0x{l:04X}, GraphemeBreak::{v}"
                    for f, l, v in grapheme])
    lines += [
        "}  // namespace",
        "",
        "const std::span<const CodeRange> kIgnorableCharacters{kIgnorable};",
        "const std::span<const CodeRange> kControlCharacters{kControls};",
        "const std::span<const CodeRange> kWhiteSpaceCharacters{kWhiteSpace};",
        "const std::span<const GraphemeRange> kGraphemeBreakRanges{kGraphemeBreaks};",
        "",
        "}  // namespace quarvel::unicode",
    ]
    return "\n".join(lines) + "\n"


def schema_pattern(schema):
    """The pattern of the schema's texts."""
    return json.loads(schema)["$defs"]["text"]["anyOf"][0]["pattern"]


def with_pattern(schema, pattern):
    """The schema's text, its texts' pattern replaced and every other byte kept."""
    at = schema.index('"pattern":', schema.index('"text": {', schema.index('"$defs"')))
    begin = schema.index('"', at + len('"pattern":'))
    _, end = json.JSONDecoder().raw_decode(schema, begin)
    changed = schema[:begin] + json.dumps(pattern) + schema[end:]
    if schema_pattern(changed) != pattern:
        sys.exit("the schema's texts' pattern is not where it is looked for")
    return changed


def main(args):
    if len(args) == 4 and args[0] == "--check":
        unicode_dir, tables, schema = args[1:]
        with open(tables, encoding="utf-8") as f:
            if f.read() != generate(unicode_dir):
                sys.exit(f"{tables} is not what tools/make-unicode-tables.py makes from"
                         f" {unicode_dir}: run it again instead of editing the tables")
        with open(schema, encoding="utf-8") as f:
            if schema_pattern(f.read()) != text_pattern(unicode_dir):
                sys.exit(f"the text pattern of {schema} is not what tools/make-unicode-tables.py"
                         f" makes from {unicode_dir}: run it again instead of editing the pattern")
        print(f"{tables} and the text pattern of {schema} are what {unicode_dir} makes")
    elif len(args) <= 1:
        unicode_dir = args[0] if args else "/usr/share/unicode"
        with open(TABLES, "w", encoding="utf-8") as f:
            f.write(generate(unicode_dir))
        with open(SCHEMA, encoding="utf-8") as f:
            schema = f.read()
        with open(SCHEMA, "w", encoding="utf-8") as f:
            f.write(with_pattern(schema, text_pattern(unicode_dir)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
