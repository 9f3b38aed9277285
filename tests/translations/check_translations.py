#!/usr/bin/env python3
"""The translations are complete and in step with the texts of the code, and the code has no
Chinese of its own.

Runs lupdate on the sources into a copy of each .ts file and fails on an entry that is new
(a text of the code the file lacks), unfinished, vanished or obsolete (in the file, no longer in
the code), and on a translation that drops a %1..%9 of its source text.

    check_translations.py LUPDATE SOURCE_ROOT FILE.ts...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from tsfile import element_text  # noqa: E402


PLACEHOLDER = re.compile(r"%L?([1-9])")


def messages(path):
    out = {}
    for ctx in ET.parse(path).getroot().iter("context"):
        name = ctx.findtext("name") or ""
        for m in ctx.iter("message"):
            key = (name, element_text(m.find("source")), m.findtext("comment") or "")
            tr = m.find("translation")
            out[key] = (tr.get("type") if tr is not None else "unfinished", element_text(tr))
    return out


def describe(key):
    ctx, source, comment = key
    text = source if len(source) < 70 else source[:67] + "..."
    return "%r%s" % (text, " (%s)" % comment if comment else "")


def check(lupdate, root, ts):
    problems = []
    before = messages(ts)
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        dirs = [os.path.join(root, d) for d in ("src", "cli", "sim") if os.path.isdir(os.path.join(root, d))]
        run = subprocess.run([lupdate, "-silent", "-locations", "none", *dirs, "-ts", copy],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            return ["lupdate failed:\n" + run.stdout]
        after = messages(copy)
    for key, (kind, text) in sorted(after.items()):
        if key not in before:
            problems.append("new: %s" % describe(key))
        elif kind == "unfinished":
            problems.append("unfinished: %s" % describe(key))
        elif kind in ("vanished", "obsolete"):
            problems.append("%s (no longer in the code): %s" % (kind, describe(key)))
        else:
            missing = sorted(set(PLACEHOLDER.findall(key[1])) - set(PLACEHOLDER.findall(text)))
            if missing:
                problems.append("translation without %s: %s" % (", ".join("%" + n for n in missing), describe(key)))
    return problems


CHINESE = re.compile(r"[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")
# Words the parser of typed settings accepts in Chinese too (input, not shown).
ACCEPTED_INPUT = re.compile(r'for \(const char \*w : \{')


def chinese_in_code(root):
    """Chinese written in the code instead of in the translation (comments aside)."""
    found = []
    for d in ("src", "cli", "sim"):
        for dirpath, _, names in os.walk(os.path.join(root, d)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        code = line.split("//")[0]
                        if CHINESE.search(code) and not ACCEPTED_INPUT.search(code):
                            found.append("Chinese in the code: %s:%d" % (os.path.relpath(path, root), number))
    return found


def main():
    lupdate, root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    failed = False
    for p in chinese_in_code(root):
        print(p)
        failed = True
    for ts in files:
        problems = check(lupdate, root, ts)
        print("%s: %s" % (os.path.relpath(ts, root), "%d problems" % len(problems) if problems else "complete"))
        for p in problems:
            print("  " + p)
        failed = failed or bool(problems)
    if failed:
        print("Run `cmake --build build --target update_translations`, then translate in Qt Linguist.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
