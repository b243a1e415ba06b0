#!/usr/bin/env bash
# Writes an article of about N characters to standard output, made of the paragraphs
# (lines) of the sample articles shuffled, so that it does not repeat one block:
#   make-corpus.sh N [ARTICLE_DIR]   (default build/bin/自带文本, see make-sample-data.sh)
# A line break is whitespace and the race removes it, so the corpus races as one
# article; cut it into shards only where `lingbo-cli race` may cut (see docs/corpus-scale.md).
set -euo pipefail
export LC_ALL=C.UTF-8 LANG=C.UTF-8
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 N [ARTICLE_DIR]" >&2
  exit 2
fi
want=$1
dir=${2:-build/bin/自带文本}
shopt -s nullglob
files=("$dir"/*.txt)
if [ ${#files[@]} -eq 0 ]; then
  echo "make-corpus: no articles in $dir; run scripts/make-sample-data.sh first" >&2
  exit 1
fi
# Shuffled rounds of all paragraphs, cut once N characters are written.
awk 'NF' "${files[@]}" | python3 -c '
import random, sys
lines = sys.stdin.read().splitlines()
want = int(sys.argv[1])
rng = random.Random(1)
out = sys.stdout
n = 0
while n < want:
    rng.shuffle(lines)
    for line in lines:
        if n >= want:
            break
        line = line[: want - n]
        out.write(line + "\n")
        n += len("".join(line.split()))
' "$want"
