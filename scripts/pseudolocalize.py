#!/usr/bin/env python3
"""Writes the pseudo-translation en_XA of a Qt Linguist .ts file: every source text about 40 %
longer, in [brackets], its letters accented. Placeholders (%1, %L1, %n), leading and trailing
blanks and line breaks stay as they are, so the screens can be checked for room and clipping.

    pseudolocalize.py INPUT.ts OUTPUT.ts
"""
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

from tsfile import element_text


ACCENTED = dict(zip(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "àƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ"))
PLACEHOLDER = re.compile(r"%L?\d|%n|&&|&(?=\w)")
PAD = "·~"


def pseudo(text):
    m = re.match(r"^(\s*)(.*?)(\s*)$", text, re.S)
    lead, core, trail = m.groups()
    if not core:
        return text
    out, pos = [], 0
    for p in PLACEHOLDER.finditer(core):
        out.append("".join(ACCENTED.get(c, c) for c in core[pos:p.start()]))
        out.append(p.group(0))
        pos = p.end()
    out.append("".join(ACCENTED.get(c, c) for c in core[pos:]))
    body = "".join(out)
    pad = math.ceil(len(core) * 0.4) - 2  # the brackets count as part of the growth
    padding = (PAD * len(core))[:max(pad, 0)]
    return "%s[%s%s]%s" % (lead, body, padding, trail)


def xml_text(s):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;").replace("'", "&apos;")
    return "".join(("&#x%x;" % ord(c)) if (ord(c) < 0x20 and c not in "\n\t") else c for c in s)


def main():
    source, target = sys.argv[1], sys.argv[2]
    root = ET.parse(source).getroot()
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>", '<TS version="2.1" language="en_XA">']
    for ctx in root.iter("context"):
        lines.append("<context>")
        lines.append("    <name>%s</name>" % xml_text(ctx.findtext("name") or ""))
        for msg in ctx.iter("message"):
            src = element_text(msg.find("source"))
            lines.append("    <message>")
            lines.append("        <source>%s</source>" % xml_text(src))
            comment = msg.findtext("comment")
            if comment:
                lines.append("        <comment>%s</comment>" % xml_text(comment))
            lines.append("        <translation>%s</translation>" % xml_text(pseudo(src)))
            lines.append("    </message>")
        lines.append("</context>")
    lines.append("</TS>")
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
