#!/usr/bin/env python3
"""Turns a fortune file (entries between "%" lines, terminal colour escapes) into a
plain article: the entries in order, separated by a blank line, written as UTF-8
with a byte-order mark so that it reads the same whatever the locale.

usage: fortune_article.py SOURCE OUT [--chars N] [--min-hanzi SHARE]
  --chars N          stop after the entry that brings the article to N characters
                     (white space not counted)
  --min-hanzi SHARE  keep only entries in which Chinese characters make at least
                     this share of the characters (drops command listings, tables)"""
import argparse
import os
import re

ESCAPE = re.compile(r"\x1b\[[0-9;]*[A-Za-z]")


def hanzi(c):
    return "\u3400" <= c <= "\u9fff"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--chars", type=int, default=0)
    ap.add_argument("--min-hanzi", type=float, default=0.0)
    a = ap.parse_args()
    with open(a.source, encoding="utf-8") as f:
        text = ESCAPE.sub("", f.read())
    kept, total = [], 0
    for entry in re.split(r"^%[ \t]*$", text, flags=re.M):
        lines = [line.rstrip() for line in entry.split("\n")]
        body = "\n".join(lines).strip("\n")
        chars = re.sub(r"\s", "", body)
        if not chars:
            continue
        if sum(map(hanzi, chars)) < a.min_hanzi * len(chars):
            continue
        kept.append(body)
        total += len(chars)
        if a.chars and total >= a.chars:
            break
    tmp = a.out + ".part"
    with open(tmp, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("\n\n".join(kept) + "\n")
    os.replace(tmp, a.out)


if __name__ == "__main__":
    main()
