#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

# The test list and the synchronising engine of the two-machine scenario.
scripts/deps.sh sync
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPINVELO_TESTS=ON -DPINVELO_SANITIZE=ON
cmake --build build-test -j"$(nproc)"

# The settings-file reader and writer, the note-file reader and the reader
# of a second start's requests, fuzzed for a bounded time (20 s a target);
# a crash, a hang or a sanitizer report fails.
bash scripts/fuzz.sh 20

# Every unit and widget test (offscreen), the real-display suite and the
# fault suite.
cd build-test
ctest --output-on-failure -j"$(nproc)" --timeout 600

# The Debian package built, checked by lintian, installed, used by a new
# user on Xvfb and removed: only when asked, since it builds the program
# again and installs a package and a user on this machine.
if [ "${PINVELO_TEST_PACKAGE:-0}" = 1 ]; then
    cd ..
    bash tests/package/run_package.sh
fi
