#!/usr/bin/env python3
"""Writes shared.mjs, the constants that the page's scripts share with the engine, read from the
engine's own headers, so that the two sides cannot part: the widths that the reader keeps of a
name and a nationality, its first read, the lines that a roster's layout lists, its players,
columns and the values that a player needs; the kinds of a finding, of a sheet's finding, of a
line that is no player and of where the list names a roster now; why no player is read, and how
a heading, a summary row and a sheet's cells are read; and the status of a pass that stopped at
a roster it could not read.

usage: shared_module.py SOURCE_ROOT OUTPUT
"""

import re
import sys

# The header, the C++ name and the page's name of each number.
NUMBERS = (
    ("roster/roster.h", "kNameWidth", "NAME_WIDTH"),
    ("roster/roster.h", "kNatWidth", "NAT_WIDTH"),
    ("roster/roster.h", "kReadChunk", "FIRST_READ"),
    ("roster/roster.h", "kLayoutLines", "LAYOUT_LINES"),
    ("roster/roster.h", "kMaxPlayers", "MAX_PLAYERS"),
    ("roster/roster.h", "kMaxColumns", "MAX_COLUMNS"),
    ("roster/roster.h", "kMinPlayerTokens", "MIN_TOKENS"),
    ("stats/statistics.h", "kStatisticCount", "STATISTICS"),
    ("app/run.h", "kUnreadable", "UNREADABLE"),
)
# The enumerations: the header, the struct that holds "enum Kind" and the page's name.
KINDS = (("roster/roster.h", "RosterFinding", "FINDING"), ("roster/roster.h", "RosterLine", "LINE"),
         ("app/run.h", "Listing", "LISTED"), ("roster/sheet.h", "SheetFinding", "SHEET"))
# Enumerations of their own: the header, the pattern that opens them and the page's name.
ENUMS = (("roster/sheet.h", r"struct SheetHeading {\s*enum Read : [\w:]+ {", "HEADING_READ"),
         ("roster/sheet.h", r"enum class Summary : [\w:]+ {", "SUMMARY"),
         ("roster/roster.h", r"enum Reason : [\w:]+ {", "NO_PLAYER"),
         ("roster/sheet.h", r"enum class CellSplit : [\w:]+ {", "SPLIT"))


def text_of(root, header):
    with open(f"{root}/{header}", encoding="utf-8") as f:
        return f.read()


def number(text, name):
    found = re.search(rf"constexpr [\w:]+ {name} = (\d+);", text)
    if not found:
        sys.exit(f"shared_module.py: no number {name}")
    return int(found.group(1))


def kinds(text, struct, opening=None):
    """The enumerators of struct's "enum Kind", or of the enumeration that opening opens, as
    camelCase names to their values from 0."""
    opening = opening or rf"struct {struct} {{\s*enum Kind : [\w:]+ {{"
    found = re.search(rf"{opening}(.*?)}};", text, flags=re.S)
    if not found:
        sys.exit(f"shared_module.py: no enumeration {struct or opening}")
    names = re.findall(r"\bk(\w+)\b", re.sub(r"//.*", "", found.group(1)))
    return {name[0].lower() + name[1:]: value for value, name in enumerate(names)}


def module(root):
    lines = ["// Made by tools/shared_module.py from the engine's headers; not to be edited."]
    for header, name, page_name in NUMBERS:
        lines.append(f"export const {page_name} = {number(text_of(root, header), name)};")
    for header, struct, page_name in KINDS:
        values = ", ".join(f"{k}: {v}" for k, v in kinds(text_of(root, header), struct).items())
        lines.append(f"export const {page_name} = {{ {values} }};")
    for header, opening, page_name in ENUMS:
        values = ", ".join(f"{k}: {v}" for k, v in kinds(text_of(root, header), None, opening).items())
        lines.append(f"export const {page_name} = {{ {values} }};")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(module(sys.argv[1]))
