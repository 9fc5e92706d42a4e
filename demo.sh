#!/usr/bin/env bash
# Builds what is missing and runs the demo scene end to end: the host starts the engine, the
# plug-in finds the staged controller through the registry, starts it, connects and publishes the
# scene's box; at the end the plug-in says goodbye and both programs exit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/common.sh"

kestovan_require_packages "${KESTOVAN_BASE_PACKAGES[@]}" procps
cd "$KESTOVAN_ROOT"
kestovan_build build/native -DCMAKE_BUILD_TYPE=Debug

# The demo keeps its registry entry to itself rather than touching the user's.
demo_dir="$KESTOVAN_ROOT/build/native/demo"
mkdir -p "$demo_dir"
export STANDIN_REGISTRY_FILE="$demo_dir/registry.reg"
export KESTOVAN_PORT="${KESTOVAN_PORT:-47600}"

echo "=== registering the staged controller"
build/native/stage/KestovanEditor --register

echo "=== running the demo scene for three seconds"
# The controller, started by the plug-in, shares the host's output: one file holds both.
output="$demo_dir/output.txt"
status=0
build/native/bin/KestovanHost --scene Scenes/Demo.json --seconds 3 -unattended >"$output" 2>&1 || status=$?

# The controller leaves once the plug-in has said goodbye; give it a moment to do so.
controller="KestovanEditor --plugin=UNREAL --port $KESTOVAN_PORT"
for _ in $(seq 1 50); do
	pgrep -f "$controller" >/dev/null || break
	sleep 0.1
done
cat "$output"

failed=0
if [ "$status" -ne 0 ]; then
	echo "The host exited with status $status." >&2
	failed=1
fi
if pgrep -f "$controller" >/dev/null; then
	echo "The controller is still running." >&2
	pkill -f "$controller" || true
	failed=1
fi
for expected in 'LogKestovan: Kestovan event: OnConnect' \
	'{"type":"subscribe-box","id":"0","label":"Entire bounding box"' \
	'{"type":"goodbye"}'; do
	if ! grep -qF "$expected" "$output"; then
		echo "Missing from the demo's output: $expected" >&2
		failed=1
	fi
done
[ "$failed" -eq 0 ] || exit 1
echo "=== the controller received the scene's box; the host and the controller have exited"
