#!/usr/bin/env bash
# Builds the core and the league and piece-race tests, and the analysis windows with
# their background job, with clang's ThreadSanitizer in a build dir of its own and runs
# them: races on several threads must share nothing but what they only read, and a
# window's work hands its result over to the GUI thread only. Any report fails the run.
#   TSAN_BUILD_DIR  build dir (default build-tsan)
#   TSAN_JOBS       parallel builds (default: number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${TSAN_JOBS:-$(nproc)}
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt.supp}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DLINGBO_BUILD_GUI=ON -DLINGBO_BUILD_TESTS=ON -DLINGBO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --parallel "$JOBS" --target testleague testpiecerace \
  testbackgroundjob testlimitwindow testevaluatewindow testleaguewindow testkeystatswindow
"$BUILD/tests/testleague"
# Pieces of one article on several threads.
"$BUILD/tests/testpiecerace" piecesEqualWhole
# The analysis windows on the offscreen platform, their work on threads of its own.
for t in testbackgroundjob testlimitwindow testevaluatewindow testleaguewindow testkeystatswindow; do
  QT_QPA_PLATFORM=offscreen "$BUILD/tests/$t"
done
