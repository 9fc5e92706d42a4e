#!/usr/bin/env bash
# The demo: a presentation stage steered by a presenter's script, end to end.
#
# It builds what is missing, registers the staged controller (in a registry file of the demo's
# own), starts it with the presenter's script Scenes/PresentationStage.moves and a record of what
# it hears, then runs the stage Scenes/PresentationStage.json in the host. The plug-in finds the
# controller through the registry, finds it answering on the port (so it starts none of its own),
# connects and announces the stage; the controller plays the script and says goodbye; the host
# ends one frame later and writes what the scene became. The demo then prints that as a table and
# draws it: build/native/demo/report.json and build/native/demo/view.png.
#
# The demo ends only the processes it started, by their ids: on any exit, Ctrl-C included, it stops
# those still running and waits for them. KESTOVAN_PORT chooses the port (default 47600).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/common.sh"

# What the presenter would say, step by step.
say() {
	printf '\n== %s\n' "$1"
	shift
	local line
	for line in "$@"; do
		printf '   %s\n' "$line"
	done
}

say "Getting ready: installing what the demo needs and building the host, the plug-in and the controller."
kestovan_require_packages "${KESTOVAN_BASE_PACKAGES[@]}" python3-matplotlib
cd "$KESTOVAN_ROOT"
kestovan_build build/native -DCMAKE_BUILD_TYPE=Debug
# The distribution's interpreter, which has the distribution's matplotlib; another python3 on PATH
# (a pyenv one, say) may lack it.
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)"

scene=Scenes/PresentationStage.json
script=Scenes/PresentationStage.moves
demo_dir="$KESTOVAN_ROOT/build/native/demo"
mkdir -p "$demo_dir"
# The demo keeps its registry entry to itself rather than touching the user's.
export STANDIN_REGISTRY_FILE="$demo_dir/registry.reg"
export KESTOVAN_PORT="${KESTOVAN_PORT:-47600}"
port="$KESTOVAN_PORT"
record="$demo_dir/record.jsonl"
report="$demo_dir/report.json"
picture="$demo_dir/view.png"
controller_log="$demo_dir/controller.txt"
host_log="$demo_dir/host.txt"
rm -f "$record" "$report" "$picture"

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

say "Registering the controller, as its installer would." \
	"The plug-in finds the controller's socket library through this registry entry" \
	"(kept in $STANDIN_REGISTRY_FILE, so the demo leaves yours alone)."
build/native/stage/KestovanEditor --register

if port_answers; then
	busy_port
fi

say "Starting the controller on port $port with the presenter's script, $script." \
	"It waits for the stage to announce its cameras and props, then plays the show:"
sed -n 's/^# \([0-9][0-9]*\.\)/     \1/p' "$script"
build/native/stage/KestovanEditor --plugin=UNREAL --port "$port" --script "$script" --record "$record" \
	--timeout 60 </dev/null >"$controller_log" 2>&1 &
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

say "Opening the stage, $scene, in the host." \
	"The plug-in loads the controller's library, connects, and announces the floor, the back wall" \
	"and the podium (their boxes), the two cameras and the two props."
# The cap only bounds a show whose controller never leaves. The plug-in's line for each move it
# applies is Verbose; -LogCmds shows it, so that the host's log tells the show move by move.
build/native/bin/KestovanHost --scene "$scene" --until-disconnected --seconds 300 --report "$report" \
	-LogCmds="LogKestovan Verbose" -unattended </dev/null >"$host_log" 2>&1 &
host_pid=$!

# Follows the show by what the host logs and the controller records, until the host ends.
connected=0
announced=0
controller_status=""
while kill -0 "$host_pid" 2>/dev/null; do
	if [ "$connected" -eq 0 ] && grep -qsF 'LogKestovan: Kestovan event: OnConnect' "$host_log"; then
		connected=1
		echo "   The plug-in is connected to the controller."
	fi
	if [ "$announced" -eq 0 ] && grep -qF '"type":"subscribe-model","id":"Crate"' "$record" 2>/dev/null; then
		announced=1
		echo "   The stage is announced: $(grep -c '"type":"subscribe-' "$record") subscriptions; the show begins."
	fi
	if [ -z "$controller_status" ] && ! kill -0 "$controller_pid" 2>/dev/null; then
		controller_status=0
		wait "$controller_pid" || controller_status=$?
		controller_pid=""
		if [ "$controller_status" -ne 0 ]; then
			echo "The controller stopped with status $controller_status before the show was over:" >&2
			cat "$controller_log" >&2
			exit 1
		fi
	fi
	sleep 0.1
done
host_status=0
wait "$host_pid" || host_status=$?
host_pid=""
if [ "$host_status" -eq 0 ] && grep -qF 'LogKestovan: Kestovan event: OnDisconnect' "$host_log"; then
	echo "   The script is played: the controller said goodbye, and the scene ended a frame later."
fi

failed=0
case "$host_status" in
0) ;;
3)
	echo "The plug-in found no controller library, so the show did not reach the stage (see $host_log)." >&2
	failed=1
	;;
*)
	echo "The host stopped with status $host_status (KestovanHost --help tells what it means):" >&2
	tail -n 20 "$host_log" >&2
	failed=1
	;;
esac
# The controller leaves once it has played the script; give it a moment when it has not yet.
if [ -z "$controller_status" ]; then
	for _ in $(seq 1 50); do
		kill -0 "$controller_pid" 2>/dev/null || break
		sleep 0.1
	done
	if kill -0 "$controller_pid" 2>/dev/null; then
		echo "The controller is still running, so the script was not played to its end; stopping it." >&2
		cat "$controller_log" >&2
		exit 1
	fi
	controller_status=0
	wait "$controller_pid" || controller_status=$?
	controller_pid=""
	if [ "$controller_status" -ne 0 ]; then
		echo "The controller exited with status $controller_status:" >&2
		cat "$controller_log" >&2
		failed=1
	fi
fi
# What the controller must have heard: the scene's box and each camera and prop the script drives.
for expected in '{"type":"subscribe-box","id":"0","label":"Entire bounding box"' \
	$(sed -n 's/^expect \(camera\|model\|box\) \([^ #]*\).*/{"type":"subscribe-\1","id":"\2"/p' "$script"); do
	if ! grep -qF "$expected" "$record"; then
		echo "Missing from the controller's record ($record): $expected" >&2
		failed=1
	fi
done
if [ ! -s "$report" ]; then
	echo "The host wrote no report ($report)." >&2
	failed=1
elif ! "$python" -c 'import json, sys; sys.exit(json.load(open(sys.argv[1]))["changesSeen"] == 0)' "$report"; then
	echo "The controller's moves never reached the scene: the report ($report) shows no change." >&2
	failed=1
fi
[ "$failed" -eq 0 ] || exit 1

say "The show is over. What the scene became ($report):"
"$python" tools/report_table.py "$report" | sed 's/^./   &/'

say "Drawing it: the view target's camera view beside the plan from above."
MPLCONFIGDIR="$demo_dir/matplotlib" "$python" tools/render_report.py "$report" "$picture"
echo "   The picture: $picture"
echo "   What the controller heard: $record"
echo "   The logs: $host_log and $controller_log"
