#!/usr/bin/env bash
# Installs what is missing, builds Pinvelo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/pinvelo "$@"
