#!/usr/bin/env bash
# Builds and runs every test: first a quick check that every source is formatted and that the
# plug-in names nothing of the stand-in's own, then the native suite, the same suite with
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests of the socket library and the
# plug-in with
# ThreadSanitizer and a bounded fuzzing run. With --windows the cross-built suite runs under wine64
# as well.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/common.sh"

usage() {
	echo "usage: ./test.sh [--windows]"
	echo "  --windows  also cross-build for Windows with mingw-w64 and run the suite under wine64"
}

windows=0
for arg in "$@"; do
	case "$arg" in
		--windows) windows=1 ;;
		-h | --help) usage; exit 0 ;;
		*) usage >&2; exit 2 ;;
	esac
done

packages=("${KESTOVAN_BASE_PACKAGES[@]}" clang clang-format python3-matplotlib)
[ "$windows" -eq 1 ] && packages+=(mingw-w64 wine64)
kestovan_require_packages "${packages[@]}" || { echo "could not install the packages needed" >&2; exit 1; }
# The sanitizer and fuzzer runtime of whichever clang is installed.
clang_runtime="$(kestovan_clang_runtime_package)" || { echo "cannot tell the installed clang's version" >&2; exit 1; }
kestovan_require_packages "$clang_runtime" || { echo "could not install $clang_runtime" >&2; exit 1; }

cd "$KESTOVAN_ROOT"
failed=()

echo "=== format and boundary"
tools/check_format.sh || failed+=("format")
python3 tools/check_engine_boundary.py || failed+=("boundary")

# run_leg <name> <build-dir> <ctest options> -- <cmake options>
run_leg() {
	local name="$1" dir="$2"
	shift 2
	local ctest_args=()
	while [ $# -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
	[ $# -gt 0 ] && shift
	echo "=== $name: building in $dir"
	if ! kestovan_build "$dir" "$@"; then
		failed+=("$name (build)")
		return
	fi
	echo "=== $name: testing"
	ctest --test-dir "$dir" -j "$KESTOVAN_JOBS" --output-on-failure "${ctest_args[@]}" || failed+=("$name")
}

run_leg native build/native -- -DCMAKE_BUILD_TYPE=Debug
run_leg sanitizers build/asan -- -DCMAKE_BUILD_TYPE=Debug -DKESTOVAN_SANITIZE=ON
run_leg threads build/tsan -L threads -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAN_TSAN=ON
if command -v clang++ >/dev/null; then
	run_leg fuzz build/fuzz -L fuzz -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVAN_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi

if [ "$windows" -eq 1 ]; then
	export WINEDEBUG=-all
	export WINEPREFIX="$KESTOVAN_ROOT/build/windows/wineprefix"
	wine64="$(command -v wine64 || echo /usr/lib/wine/wine64)"
	wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
	# No Wine process may outlive the run and hold CI's output open.
	trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
	mkdir -p "$WINEPREFIX"
	"$wine64" wineboot --init >/dev/null 2>&1
	"$wineserver" -w >/dev/null 2>&1 || true
	run_leg windows build/windows -- -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_TOOLCHAIN_FILE="$KESTOVAN_ROOT/cmake/mingw-w64-x86_64.cmake"
	"$wineserver" -k >/dev/null 2>&1 || true
fi

if [ ${#failed[@]} -gt 0 ]; then
	echo "FAILED: ${failed[*]}"
	exit 1
fi
