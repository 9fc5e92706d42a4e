# Shared by test.sh and demo.sh: package installation and the native build.

KESTOVAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTOVAN_JOBS="$(nproc 2>/dev/null || echo 4)"

# Installs the Debian packages that are missing (through sudo when not root).
kestovan_require_packages() {
	local missing=()
	local pkg
	for pkg in "$@"; do
		dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
	done
	[ ${#missing[@]} -eq 0 ] && return 0
	echo "Installing missing packages: ${missing[*]}"
	local sudo=""
	[ "$(id -u)" -ne 0 ] && sudo="sudo"
	$sudo apt-get update -qq
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

KESTOVAN_BASE_PACKAGES=(cmake ninja-build g++ python3 libgtest-dev libgmock-dev googletest nlohmann-json3-dev)

# kestovan_build <build-dir> [cmake options...]
# Configures every time, so that options given now reach a build folder made with others (CMake
# only regenerates what the change touches), then builds.
kestovan_build() {
	local dir="$1"
	shift
	cmake -S "$KESTOVAN_ROOT" -B "$dir" -G Ninja "$@" >/dev/null || return 1
	ninja -C "$dir" -j "$KESTOVAN_JOBS" --quiet
}

# The compiler runtime package (sanitizers, libFuzzer) of the installed clang: libclang-rt-<major>-dev.
kestovan_clang_runtime_package() {
	local major
	major="$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)"
	[ -n "$major" ] || return 1
	echo "libclang-rt-$major-dev"
}
