#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The test list and the synchronising engine of the two-machine scenario.
scripts/deps.sh sync
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPINVELO_TESTS=ON -DPINVELO_SANITIZE=ON
cmake --build build-test -j"$(nproc)"

# The settings-file reader and writer and the note-file reader, fuzzed for a
# bounded time (20 s a target); a crash, a hang or a sanitizer report fails.
bash scripts/fuzz.sh 20

# Every unit and widget test (offscreen), the real-display suite and the
# fault suite.
cd build-test
ctest --output-on-failure -j"$(nproc)" --timeout 600
