#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in their own build dir and
# runs each for a bounded time on a copy of its seed corpus.
#   scripts/fuzz.sh            60 s per target
#   scripts/fuzz.sh --brief    500 runs per target with a fixed seed (CI)
#   scripts/fuzz.sh --time N   N seconds per target
#   scripts/fuzz.sh --long     600 s per target, for a run on demand (never in CI)
#   scripts/fuzz.sh --differential N
#                              N inputs of fuzz_engines alone, spread over FUZZ_JOBS
#                              processes, built without ASan (UBSan only) for speed
#   FUZZ_TARGETS="fuzz_race"   only these targets
# Crash reproducers land in $FUZZ_OUT (default build-fuzz/findings); the exit status
# is non-zero when any target found a failure.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

seconds=60
limit=()
differential=
while [ $# -gt 0 ]; do
  case "$1" in
    # A fixed seed and number of runs: CI sees the same inputs on every run.
    --brief) limit=(-seed=1 -runs="${FUZZ_BRIEF_RUNS:-500}") ;;
    --time) shift; seconds=$1 ;;
    --long) seconds=600 ;;
    --differential) shift; differential=$1 ;;
    *) echo "usage: $0 [--brief | --long | --time SECONDS | --differential N]" >&2; exit 2 ;;
  esac
  shift
done

BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
OUT=${FUZZ_OUT:-$BUILD/findings}
JOBS=${FUZZ_JOBS:-2}
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Qt's own allocations are not instrumented and are never freed at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# The engines' agreement over many millions of inputs: a build of its own without ASan
# and without tracing comparisons (coverage alone steers it), one process per job,
# each with its own seed and working corpus.
if [ -n "$differential" ]; then
  BUILD=${FUZZ_DIFF_BUILD_DIR:-$ROOT/build-fuzz-diff}
  OUT=${FUZZ_OUT:-$BUILD/findings}
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CXX=clang++ CC=clang cmake -S . -B "$BUILD" "${generator[@]}" \
      -DCMAKE_BUILD_TYPE=Release -DLINGBO_FUZZ=ON -DLINGBO_FUZZ_SANITIZERS=undefined \
      -DCMAKE_CXX_FLAGS=-fno-sanitize-coverage=trace-cmp \
      -DLINGBO_BUILD_GUI=OFF -DLINGBO_BUILD_TESTS=OFF -DLINGBO_BUILD_BENCH=OFF >/dev/null || exit 1
  fi
  cmake --build "$BUILD" --parallel "$JOBS" --target fuzz_engines || exit 1
  mkdir -p "$OUT"
  started=$SECONDS
  pids=()
  for j in $(seq 1 "$JOBS"); do
    work="$BUILD/corpus/fuzz_engines-$j"
    mkdir -p "$work"
    "$BUILD/fuzz/fuzz_engines" "$work" fuzz/corpus/fuzz_engines -dict=fuzz/fuzz_race.dict \
      -seed="$j" -runs=$(( (differential + JOBS - 1) / JOBS )) -max_len=4096 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$OUT/fuzz_engines-$j-" >"$OUT/fuzz_engines-$j.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  took=$((SECONDS - started))
  execs=$(cat "$OUT"/fuzz_engines-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{s += $1} END {print s + 0}')
  if [ $status -eq 0 ]; then
    echo "fuzz_engines: ok, $execs inputs in ${took}s ($(( execs / (took > 0 ? took : 1) ))/s)" \
      "on $JOBS processes"
  else
    echo "fuzz_engines: FAILED, see $OUT/fuzz_engines-*.log"
    grep -h -E '^(==|SUMMARY|property violated|.*runtime error)' "$OUT"/fuzz_engines-*.log | head -5
  fi
  exit $status
fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CXX=clang++ CC=clang cmake -S . -B "$BUILD" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINGBO_FUZZ=ON -DLINGBO_BUILD_GUI=OFF \
    -DLINGBO_BUILD_TESTS=OFF -DLINGBO_BUILD_BENCH=OFF >/dev/null || exit 1
fi
targets=${FUZZ_TARGETS:-$(cat "$BUILD/fuzz/targets.txt")}
# shellcheck disable=SC2086
cmake --build "$BUILD" --parallel "$JOBS" --target $targets || exit 1

mkdir -p "$OUT"
status=0
for t in $targets; do
  # The seeds stay untouched; new inputs go to a working corpus in the build dir.
  work="$BUILD/corpus/$t"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  log="$OUT/$t.log"
  started=$SECONDS
  "$BUILD/fuzz/$t" "$work" "${seeds[@]}" "${dict[@]}" -max_total_time="$seconds" "${limit[@]}" \
    -max_len=4096 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$OUT/$t-" >"$log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  corpus=$(ls "$work" | wc -l)
  if [ $rc -eq 0 ]; then
    took=$((SECONDS - started))
    echo "$t: ok, ${execs:-?} inputs in ${took}s ($(( ${execs:-0} / (took > 0 ? took : 1) ))/s)," \
      "${cov:-cov: ?}, corpus $corpus"
  else
    echo "$t: FAILED (exit $rc), see $log"
    grep -E '^(==|SUMMARY|property violated|.*runtime error)' "$log" | head -5
    status=1
  fi
done
exit $status
