#!/usr/bin/env python3
"""Writes the standard character sets that a code table is judged against:
GB2312 (every code of rows B0-F7 by cells A1-FE that the GB2312 codec decodes, in
code order) and 通用规范汉字表 (the kTGH field of Unihan, one "char TAB index" line
per character in index order). Unihan comes from Debian's unicode-data package.
Usage: gen_charsets.py OUTDIR"""
import bz2
import glob
import gzip
import io
import os
import sys
import zipfile

UNIHAN_DIRS = ["/usr/share/unicode", "/usr/share/unicode-data", "/usr/share/unicode/Unihan"]


def gb2312_chars():
    chars = []
    for row in range(0xB0, 0xF8):
        for cell in range(0xA1, 0xFF):
            try:
                chars.append(bytes([row, cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass  # the five empty cells at the end of row D7
    assert len(chars) == 6763, len(chars)
    return chars


def unihan_lines():
    """Lines of every Unihan file that may hold kTGH, whatever the packaging."""
    for d in UNIHAN_DIRS:
        for path in sorted(glob.glob(os.path.join(d, "Unihan*"))):
            if path.endswith(".zip"):
                with zipfile.ZipFile(path) as z:
                    for name in z.namelist():
                        yield from io.TextIOWrapper(z.open(name), encoding="utf-8")
            elif path.endswith(".bz2"):
                yield from bz2.open(path, "rt", encoding="utf-8")
            elif path.endswith(".gz"):
                yield from gzip.open(path, "rt", encoding="utf-8")
            elif path.endswith(".txt"):
                yield from open(path, encoding="utf-8")


def tongyong_chars():
    index = {}
    for line in unihan_lines():
        fields = line.rstrip("\n").split("\t")
        if len(fields) < 3 or fields[1] != "kTGH":
            continue
        ch = chr(int(fields[0][2:], 16))
        # "2013:1234": the year of the list and the character's number in it
        index[ch] = min(int(v.split(":")[1]) for v in fields[2].split())
    if len(index) != 8105:
        sys.exit("gen_charsets.py: Unihan's kTGH field not found (%d characters); "
                 "install Debian's unicode-data package (scripts/install-deps.sh)" % len(index))
    return sorted(index.items(), key=lambda kv: kv[1])


def main():
    # UTF-8 with a byte-order mark: the program reads text without one in the local encoding
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "gb2312.txt"), "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("".join(c + "\n" for c in gb2312_chars()))
    with open(os.path.join(out, "tongyong.txt"), "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("".join("%s\t%d\n" % kv for kv in tongyong_chars()))


if __name__ == "__main__":
    main()
