#!/usr/bin/env python3
"""Writes the Debian changelog of the version being built, gzip-compressed the
way Debian wants it (no name or time in the header).

usage: gen-changelog.py --version-file FILE --source-dir DIR --maintainer "NAME <ADDRESS>" --out FILE.gz"""
import argparse
import email.utils
import gzip
import subprocess
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version-file", required=True)
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--maintainer", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    with open(a.version_file, encoding="utf-8") as f:
        version = f.readline().strip()
    # The commit's date, so that the same checkout gives the same file.
    try:
        stamp = int(subprocess.run(["git", "-C", a.source_dir, "log", "-1", "--format=%ct"],
                                   capture_output=True, check=True).stdout.strip())
    except (OSError, subprocess.CalledProcessError, ValueError):
        stamp = int(time.time())
    text = (
        "lingbo (%s) unstable; urgency=medium\n\n"
        "  * Built from the project's sources; the project's history is its git log.\n\n"
        " -- %s  %s\n" % (version, a.maintainer, email.utils.formatdate(stamp).replace("-0000", "+0000"))
    )
    with open(a.out, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
