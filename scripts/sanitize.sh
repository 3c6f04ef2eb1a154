#!/usr/bin/env bash
# Builds the tests with sanitizers and runs them through ctest:
#   sanitize.sh address   the whole C++ suite with AddressSanitizer, UndefinedBehaviorSanitizer
#                         and LeakSanitizer, in build-address/
#   sanitize.sh thread    the concurrency tests with ThreadSanitizer, in build-thread/
# Any report fails the test that shows it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sanitizer=${1:?usage: sanitize.sh address|thread}
build="$root/build-$sanitizer"
jobs=$(nproc)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELLUMIRE_SANITIZE="$sanitizer" -DVELLUMIRE_BUILD_BENCHMARKS=OFF > /dev/null

case "$sanitizer" in
    address)
        cmake --build "$build" -j"$jobs"
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"
        ;;
    thread)
        cmake --build "$build" -j"$jobs" --target preset_tests
        TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
            ctest --test-dir "$build" --output-on-failure --no-tests=error -R Concurrency
        ;;
    *)
        echo "usage: sanitize.sh address|thread" >&2
        exit 2
        ;;
esac
