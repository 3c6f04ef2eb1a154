#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each of them for a bounded time
# through ctest (VELLUMIRE_FUZZ_SECONDS per target, 60 by default; the four run side by side).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${VELLUMIRE_FUZZ_SECONDS:-60}

cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVELLUMIRE_FUZZ=ON -DVELLUMIRE_BUILD_TESTS=OFF -DVELLUMIRE_BUILD_BENCHMARKS=OFF \
      -DVELLUMIRE_FUZZ_SECONDS="$seconds" > /dev/null
cmake --build "$root/build-fuzz" --target vellumire_fuzz -j"$(nproc)"
ctest --test-dir "$root/build-fuzz" -L fuzz --output-on-failure -j4
