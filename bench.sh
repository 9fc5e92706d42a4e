#!/usr/bin/env bash
# Builds the benchmarks (Release, in build/bench) and prints their table. Benchmarks are not part of
# ./test.sh: the test build never turns KESTOVAN_BENCHMARKS on.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/common.sh"

usage() {
	echo "usage: ./bench.sh [--runs=N] [--quick] [Google Benchmark options]"
	echo "  --runs=N   repeat every figure N times (default 5)"
	echo "  --quick    a tenth of each workload: checks the scaffolding, measures nothing"
	echo "  e.g. --benchmark_filter=receive runs only the library's receive figures"
}

for arg in "$@"; do
	case "$arg" in
		-h | --help) usage; exit 0 ;;
	esac
done

kestovan_require_packages "${KESTOVAN_BASE_PACKAGES[@]}" libbenchmark-dev \
	|| { echo "could not install the packages needed" >&2; exit 1; }

cd "$KESTOVAN_ROOT"
dir=build/bench
if [ ! -f "$dir/build.ninja" ]; then
	cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTOVAN_BENCHMARKS=ON >/dev/null || exit 1
fi
ninja -C "$dir" -j "$KESTOVAN_JOBS" --quiet KestovanBenchmarks || exit 1

# The library's and the controller's log lines go to a file; the table to standard output, and
# every run's values to results.json.
log="$dir/bench.log"
"$dir/bin/KestovanBenchmarks" --benchmark_out="$dir/results.json" --benchmark_out_format=json "$@" 2>"$log"
status=$?
if [ "$status" -ne 0 ]; then
	echo "the benchmarks failed (exit $status); the last lines of $log:" >&2
	tail -n 20 "$log" >&2
fi
exit "$status"
