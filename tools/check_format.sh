#!/usr/bin/env bash
# Checks every C and C++ source of the repository against the .clang-format of its home, without
# changing anything. Lists each file that drifts and exits 1 if there is any; `clang-format -i
# <file>` formats it.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }

if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
	mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cpp' '*.inl')
else
	mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' \
		-o -name '*.cpp' -o -name '*.inl' \) -print | sed 's|^\./||' | sort)
fi

existing=()
for file in "${files[@]}"; do
	[ -f "$file" ] && existing+=("$file")
done
# One run for all: each drifting file shows up as "<file>:<line>:<column>: error: ...".
mapfile -t drifting < <(clang-format --dry-run -Werror "${existing[@]}" 2>&1 >/dev/null |
	sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*clang-format-violations.*/\1/p' | sort -u)

if [ ${#drifting[@]} -gt 0 ]; then
	echo "Not formatted with the repository's .clang-format (${#drifting[@]} of ${#files[@]} sources):"
	printf '  %s\n' "${drifting[@]}"
	echo "Format them with: clang-format -i <file>"
	exit 1
fi
echo "All ${#files[@]} sources are formatted."
