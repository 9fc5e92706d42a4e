#!/usr/bin/env bash
# Builds what is missing and runs the demo scene end to end: the demo starts the staged controller
# with a record file, then the host starts the engine; the plug-in finds the controller through the
# registry, finds it answering on the port (so it starts none of its own), connects and publishes
# the scene's box; at the end the plug-in says goodbye and both programs exit.
#
# The demo ends only the processes it started, by their ids: on any exit, Ctrl-C included, it stops
# those still running and waits for them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/common.sh"

kestovan_require_packages "${KESTOVAN_BASE_PACKAGES[@]}"
cd "$KESTOVAN_ROOT"
kestovan_build build/native -DCMAKE_BUILD_TYPE=Debug

# The demo keeps its registry entry to itself rather than touching the user's.
demo_dir="$KESTOVAN_ROOT/build/native/demo"
mkdir -p "$demo_dir"
export STANDIN_REGISTRY_FILE="$demo_dir/registry.reg"
export KESTOVAN_PORT="${KESTOVAN_PORT:-47600}"
port="$KESTOVAN_PORT"
record="$demo_dir/record.jsonl"
controller_log="$demo_dir/controller.txt"
host_log="$demo_dir/host.txt"

controller_pid=""
host_pid=""
stop_started() {
	local pid
	for pid in $host_pid $controller_pid; do
		if kill -0 "$pid" 2>/dev/null; then
			kill -TERM "$pid" 2>/dev/null || true
		fi
	done
	for pid in $host_pid $controller_pid; do
		wait "$pid" 2>/dev/null || true
	done
	host_pid=""
	controller_pid=""
}
trap stop_started EXIT
trap 'echo "Interrupted; stopping what the demo started." >&2; exit 130' INT TERM

busy_port() {
	echo "The port $port is busy: another program listens on 127.0.0.1:$port." >&2
	echo "Choose another port with KESTOVAN_PORT, for instance: KESTOVAN_PORT=$((port % 65535 + 1)) ./demo.sh" >&2
	exit 1
}

# Whether something accepts connections on the port.
port_answers() {
	timeout 1 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null
}

echo "=== registering the staged controller"
build/native/stage/KestovanEditor --register

if port_answers; then
	busy_port
fi

echo "=== starting the controller on port $port"
rm -f "$record"
build/native/stage/KestovanEditor --plugin=UNREAL --port "$port" --record "$record" \
	</dev/null >"$controller_log" 2>&1 &
controller_pid=$!
listening=0
for _ in $(seq 1 100); do
	if grep -qF "listening on 127.0.0.1:$port" "$controller_log"; then
		listening=1
		break
	fi
	kill -0 "$controller_pid" 2>/dev/null || break
	sleep 0.05
done
if [ "$listening" -eq 0 ]; then
	cat "$controller_log" >&2
	if grep -qF "cannot listen on 127.0.0.1:$port" "$controller_log"; then
		busy_port
	fi
	echo "The controller did not start listening." >&2
	exit 1
fi

echo "=== running the demo scene for three seconds"
status=0
build/native/bin/KestovanHost --scene Scenes/Demo.json --seconds 3 -unattended </dev/null >"$host_log" 2>&1 &
host_pid=$!
wait "$host_pid" || status=$?
host_pid=""

# The controller leaves once the plug-in has said goodbye; give it a moment to do so.
for _ in $(seq 1 50); do
	kill -0 "$controller_pid" 2>/dev/null || break
	sleep 0.1
done
cat "$host_log"
echo "--- the controller's output"
cat "$controller_log"

failed=0
if [ "$status" -ne 0 ]; then
	echo "The host exited with status $status." >&2
	failed=1
fi
if kill -0 "$controller_pid" 2>/dev/null; then
	echo "The controller is still running; stopping it." >&2
	failed=1
else
	controller_status=0
	wait "$controller_pid" || controller_status=$?
	controller_pid=""
	if [ "$controller_status" -ne 0 ]; then
		echo "The controller exited with status $controller_status." >&2
		failed=1
	fi
fi
if ! grep -qF 'LogKestovan: Kestovan event: OnConnect' "$host_log"; then
	echo "Missing from the host's output: LogKestovan: Kestovan event: OnConnect" >&2
	failed=1
fi
for expected in '{"type":"subscribe-box","id":"0","label":"Entire bounding box"' '{"type":"goodbye"}'; do
	if ! grep -qF "$expected" "$record"; then
		echo "Missing from the controller's record ($record): $expected" >&2
		failed=1
	fi
done
[ "$failed" -eq 0 ] || exit 1
echo "=== the controller recorded the scene's box; the host and the controller have exited"
