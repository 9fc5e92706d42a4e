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
build/native/bin/KestovanHost --scene Scenes/Demo.json --seconds 3 -unattended

# The controller leaves once the plug-in has said goodbye; give it a moment to do so.
for _ in $(seq 1 50); do
	pgrep -f "KestovanEditor --plugin=UNREAL --port $KESTOVAN_PORT" >/dev/null || break
	sleep 0.1
done
if pgrep -f "KestovanEditor --plugin=UNREAL --port $KESTOVAN_PORT" >/dev/null; then
	echo "The controller is still running." >&2
	exit 1
fi
echo "=== the host and the controller have exited"
