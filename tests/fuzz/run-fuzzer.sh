#!/usr/bin/env bash
# Runs one fuzz target from its seeds: run-fuzzer.sh <fuzzer> <seed folder> <run folder> [libFuzzer options]
# The corpus grows in <run folder>/corpus from run to run; an input that fails is kept in
# <run folder>/artifacts and the script fails with the fuzzer's report.
set -euo pipefail

fuzzer=$1 seeds=$2 run=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$run/corpus" "$run/artifacts"

# Everything a run writes besides its corpus and artifacts lies in one scratch folder, removed
# however the run ends: the fuzzers make their temporary HOME there (TMPDIR). A memory file
# system, where there is one, spares the disk millions of small writes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/vellumire-fuzz.XXXXXX)
else
    scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home"

# A host may call us on a thread with a small stack: a main-thread stack of 1 MiB makes deep
# recursion crash here too.
ulimit -s 1024

TMPDIR="$scratch" HOME="$scratch/home" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions="$here/ubsan.supp" \
    "$fuzzer" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$run/artifacts/" "$@" "$run/corpus" "$seeds"
