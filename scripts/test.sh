#!/usr/bin/env bash
# Sets up, builds everything and runs every test: the Release build's whole suite, the C++
# suite again under AddressSanitizer/UndefinedBehaviorSanitizer/LeakSanitizer, the concurrency
# tests under ThreadSanitizer, then each fuzz target for a bounded time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
cmake --build "$root/build" -j"$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"

"$root/scripts/sanitize.sh" address
"$root/scripts/sanitize.sh" thread
"$root/scripts/fuzz.sh"
