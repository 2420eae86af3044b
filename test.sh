#!/usr/bin/env bash
# Builds Tavlora and runs every test suite (a private MariaDB server is started for them).
#   ./test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
build=${TAVLORA_BUILD_DIR:-build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# TAVLORA_CMAKE_ARGS: more settings for this build folder (CI: -DTAVLORA_SANITIZE=ON).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLORA_WERROR=$werror ${TAVLORA_CMAKE_ARGS:-} >/dev/null
ninja -C "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --timeout 900 -j"$(nproc)" "$@"
