#!/usr/bin/env bash
# Runs every benchmark and prints its figures: the core natively (Google Benchmark)
# and the same operations through the wasm core in node.
set -euo pipefail
build=${1:-build}
for bench in "$build"/native/core/bench/core_*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench") (natif)"
  "$bench" --benchmark_min_time=0.2
done
for bench in app/bench/*.bench.mjs; do
  [ -f "$bench" ] || continue
  echo "== $(basename "$bench" .bench.mjs) (wasm, node)"
  BATIVA_BUILD="$(realpath "$build")" node "$bench"
done
