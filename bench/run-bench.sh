#!/usr/bin/env bash
# Builds the benchmarks and runs the race benchmark on real data: two Rime
# dictionaries from Debian (wubi86, cangjie5; 100k+ lines each) turned into plain
# race tables, and a long article made from fortunes-zh.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8 LANG=C.UTF-8
bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Rime rows after the "..." line: text TAB code [TAB weight]; comments dropped.
for d in wubi86 cangjie5; do
  awk -F'\t' 'seen && $0 !~ /^#/ && NF >= 2 {print $1 "\t" $2} $0 == "..." {seen=1}' \
    "/usr/share/rime-data/$d.dict.yaml" > "$work/$d.txt"
done
# fortune texts without colour escapes and "%" separators
sed -e 's/\x1b\[[0-9;]*m//g' -e '/^%$/d' /usr/share/games/fortunes/chinese > "$work/article.txt"
bin=${BUILD_DIR:-build}/bench
"$bin/lingbo-bench" "$work/wubi86.txt" "$work/cangjie5.txt" "$work/article.txt" "$@"
for extra in lingbo-bench-analysis lingbo-bench-tools lingbo-bench-gui; do
  if [ -x "$bin/$extra" ]; then
    echo "== $extra"
    "$bin/$extra"
  fi
done
if [ -x "$bin/lingbo-bench-limit" ]; then
  echo "== lingbo-bench-limit: synthetic tables, then the Rime tables on the fortunes (1,000,000 characters)"
  "$bin/lingbo-bench-limit"
  "$bin/lingbo-bench-limit" "$work/wubi86.txt" "$work/cangjie5.txt" "$work/article.txt"
fi
echo "== lingbo-bench-keystats"
"$bin/lingbo-bench-keystats" "$work/wubi86.txt" "$work/cangjie5.txt" "$work/article.txt"
echo "== lingbo-bench-evaluate"
"$bin/lingbo-bench-evaluate"
# The sample contestants and built-in articles: the league, serial and --jobs 2, and
# the desktop race.
bash scripts/make-sample-data.sh "${BUILD_DIR:-build}/bin" >/dev/null
echo "== lingbo-bench-league"
"$bin/lingbo-bench-league" "${BUILD_DIR:-build}/bin" 2
if [ -x "$bin/lingbo-bench-gui" ]; then
  echo "== lingbo-bench-gui on the built-in articles"
  "$bin/lingbo-bench-gui" "${BUILD_DIR:-build}/bin"
fi
