#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine to a full test run: dependencies, build,
# all tests (QtTest through CTest, GUI tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
# Each test carries its own time limit (tests/CMakeLists.txt).
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
