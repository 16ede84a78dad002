#!/usr/bin/env python3
"""Writes inventory/unicode_tables.cpp, the character classes the display rule and the text cut
use, from Unicode's data files (Debian's unicode-data package):

  invisible    what shows as nothing or steers the layout instead of showing: general categories
               Cc, Cf, Zl and Zp, Default_Ignorable_Code_Point and Noncharacter_Code_Point
  white space  White_Space, for telling a blank text
  grapheme     the Grapheme_Cluster_Break values other than Other, and Extended_Pictographic;
               the Hangul syllables as one range, since which are LV and which LVT follows from
               their code (Unicode's chapter 3.12), as checked here

  tools/make-unicode-tables.py [UNICODE_DIR]     writes it, from /usr/share/unicode by default
  tools/make-unicode-tables.py --check UNICODE_DIR FILE
                                                 fails unless FILE is what UNICODE_DIR makes
"""
import os
import re
import sys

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


def version(unicode_dir):
    with open(os.path.join(unicode_dir, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        return re.search(r"DerivedCoreProperties-([\d.]+)\.txt", f.readline()).group(1)


def table(name, entry_type, rows):
    lines = [f"constexpr std::array<{entry_type}, {len(rows)}> {name}{{{{"]
    lines += [f"    {{{row}}}," for row in rows]
    return lines + ["}};", ""]


def generate(unicode_dir):
    at = lambda *p: os.path.join(unicode_dir, *p)
    invisible = categories(at("UnicodeData.txt"), {"Cc", "Cf", "Zl", "Zp"})
    invisible += property_ranges(at("DerivedCoreProperties.txt"), {"Default_Ignorable_Code_Point"})
    invisible += property_ranges(at("PropList.txt"), {"Noncharacter_Code_Point"})
    invisible = merged((f, l, "") for f, l, _ in invisible)
    white = merged((f, l, "") for f, l, _ in property_ranges(at("PropList.txt"), {"White_Space"}))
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
    lines += table("kInvisible", "CodeRange", plain(invisible))
    lines += table("kWhiteSpace", "CodeRange", plain(white))
    lines += table("kGraphemeBreaks", "GraphemeRange",
                   [f"0x{f:04X}, 0x{l:04X}, GraphemeBreak::{v}"
                    for f, l, v in grapheme])
    lines += [
        "}  // namespace",
        "",
        "const std::span<const CodeRange> kInvisibleCharacters{kInvisible};",
        "const std::span<const CodeRange> kWhiteSpaceCharacters{kWhiteSpace};",
        "const std::span<const GraphemeRange> kGraphemeBreakRanges{kGraphemeBreaks};",
        "",
        "}  // namespace quarvel::unicode",
    ]
    return "\n".join(lines) + "\n"


def main(args):
    if len(args) == 3 and args[0] == "--check":
        with open(args[2], encoding="utf-8") as f:
            if f.read() != generate(args[1]):
                sys.exit(f"{args[2]} is not what tools/make-unicode-tables.py makes from {args[1]}:"
                         " run it again instead of editing the tables")
        print(f"{args[2]} is what {args[1]} makes")
    elif len(args) <= 1:
        output = os.path.join(os.path.dirname(__file__), "..", "inventory", "unicode_tables.cpp")
        with open(output, "w", encoding="utf-8") as f:
            f.write(generate(args[0] if args else "/usr/share/unicode"))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
