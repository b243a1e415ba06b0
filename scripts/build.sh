#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export LC_ALL=C.UTF-8 LANG=C.UTF-8
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# CI treats a compiler warning as an error; a developer's build only shows it.
werror=()
[ -n "${CI:-}" ] && werror=(-DLINGBO_WERROR=ON)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} \
    "${werror[@]}" "$@"
elif [ $# -gt 0 ] || [ ${#werror[@]} -gt 0 ]; then
  cmake "$BUILD_DIR" "${werror[@]}" "$@"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
