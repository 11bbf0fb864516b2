#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build
# and one with AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
if [ -x tools/run-fuzzers.sh ]; then
  tools/run-fuzzers.sh
fi
echo "All tests passed."
