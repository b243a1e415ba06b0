#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# dir of its own and runs the whole test suite there, GUI tests included (offscreen).
#   SANITIZE_BUILD_DIR  build dir (default build-sanitize)
#   SANITIZE_GUI=OFF    leave out the desktop program and its tests
#   SANITIZE_JOBS       parallel builds and tests (default: number of cores)
# Leaks are checked too, except for the few allocations Qt's offscreen platform
# keeps until exit (scripts/lsan-qt.supp). Any finding fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SANITIZE_BUILD_DIR:-build-sanitize}
GUI=${SANITIZE_GUI:-ON}
JOBS=${SANITIZE_JOBS:-$(nproc)}
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-qt.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLINGBO_SANITIZE=ON -DLINGBO_BUILD_GUI="$GUI" -DLINGBO_BUILD_TESTS=ON \
  -DLINGBO_BUILD_BENCH=OFF -DLINGBO_TEST_TIMEOUT_SCALE=8 >/dev/null
cmake --build "$BUILD" --parallel "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
