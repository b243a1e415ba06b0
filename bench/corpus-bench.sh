#!/usr/bin/env bash
# Times lingbo-cli on corpora of several sizes and prints one Markdown table: wall and
# user seconds, peak memory and user-time throughput beside `wc -m` on the same file.
#   bench/corpus-bench.sh [SIZE...]      (default: 10000000 100000000 330000000)
# Corpora are made once with scripts/make-corpus.sh into $CORPUS_DIR (default /tmp)
# from the sample articles; run `bash scripts/make-sample-data.sh build/bin` first.
# The tables are the sample 五笔86 and 仓颉五代; JOBS (default "1 2") lists the --jobs
# values the race is timed with; COMMANDS (default "race keystats limit league") the
# commands timed.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8 LANG=C.UTF-8
bin=$PWD/${BUILD_DIR:-build}/bin
dir=${CORPUS_DIR:-/tmp}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000000 100000000 330000000)
jobs=${JOBS:-1 2}
commands=" ${COMMANDS:-race keystats limit league} "
[ -x "$bin/lingbo-cli" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }

# name, then the command: prints "wall user peak-MB" on one line.
timed() {
  local t
  t=$(mktemp)
  /usr/bin/time -f "%e %U %M" -o "$t" "$@" >/dev/null 2>&1 || { rm -f "$t"; echo "failed: $*" >&2; return 1; }
  awk '{printf "%s %s %d\n", $1, $2, $3 / 1024}' "$t"
  rm -f "$t"
}

echo "| Characters | Command | Wall | User | Peak memory | Characters per user second | vs \`wc -m\` |"
echo "|---|---|---|---|---|---|---|"
for n in "${sizes[@]}"; do
  corpus="$dir/corpus-$n.txt"
  [ -s "$corpus" ] || bash scripts/make-corpus.sh "$n" "$bin/自带文本" > "$corpus"
  row() {
    local what=$1
    shift
    local wall user mb rate
    read -r wall user mb <<<"$(cd "$bin" && timed "$@")"
    # The first row, wc -m, is what the others are measured against.
    [ "$1" = wc ] && wcuser=$user
    rate=$(awk -v n="$n" -v u="$user" 'BEGIN {printf "%.1f M", (u > 0 ? n / u / 1e6 : 0)}')
    ratio=$(awk -v w="$wcuser" -v u="$user" 'BEGIN {printf "1/%.1f", (w > 0 ? u / w : 0)}')
    echo "| $n | $what | ${wall} s | ${user} s | ${mb} MB | $rate | $ratio |"
  }
  tables=(--champion 参赛输入法/五笔86.txt --challenger 参赛输入法/仓颉五代.txt)
  row "\`wc -m\`" wc -m "$corpus"
  if [[ $commands == *" race "* ]]; then
    for j in $jobs; do
      row "race --jobs $j" ./lingbo-cli race "$corpus" "${tables[@]}" --jobs "$j"
    done
  fi
  [[ $commands != *" keystats "* ]] ||
    row "keystats --jobs 1" ./lingbo-cli keystats "$corpus" "${tables[@]}" --jobs 1
  [[ $commands != *" limit "* ]] ||
    row "limit --figures-only" ./lingbo-cli limit "$corpus" "${tables[@]}" --figures-only
  [[ $commands != *" league "* ]] ||
    row "league (2 tables) --jobs 2" ./lingbo-cli league --tables 参赛输入法/五笔86.txt \
      --tables 参赛输入法/仓颉五代.txt --articles "$corpus" --jobs 2
done
