#!/usr/bin/env python3
"""Write src/legibility/html/named_character_references.cpp from the table.

tools/named_character_references.txt holds the HTML Standard's named
character references, one a line: the name without "&" and ";", a "*" when
the standard also lists it without ";" (for legacy content), then its one or
two code points in hexadecimal. The .cpp holds every entry, those with ";"
and those without, in byte order of the names.
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

entries = []
with open(os.path.join(ROOT, "tools", "named_character_references.txt")) as table:
    for line in table:
        fields = line.split()
        name = fields[0].rstrip("*")
        points = [int(field, 16) for field in fields[1:]] + [0]
        entries.append((name + ";", points[0], points[1]))
        if fields[0].endswith("*"):
            entries.append((name, points[0], points[1]))
entries.sort(key=lambda entry: entry[0].encode())

with open(os.path.join(ROOT, "src", "legibility", "html", "named_character_references.cpp"),
          "w") as out:
    out.write("// Written by tools/named_character_references.py from the HTML Standard's\n")
    out.write("// table of named character references; do not edit.\n\n")
    out.write('#include "legibility/html/named_character_references.h"\n\n')
    out.write("#include <array>\n\n")
    out.write("namespace tintframe::html {\nnamespace {\n\n")
    out.write("constexpr std::array<NamedCharacterReference, %d> kReferences = {{\n" % len(entries))
    for name, first, second in entries:
        out.write('    {"%s", 0x%X, 0x%X},\n' % (name, first, second))
    out.write("}};\n\n}  // namespace\n\n")
    out.write("std::span<const NamedCharacterReference> NamedCharacterReferences() {\n")
    out.write("    return kReferences;\n}\n\n}  // namespace tintframe::html\n")
