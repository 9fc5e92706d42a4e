#!/usr/bin/env bash
# Builds what is missing and runs the demo scene end to end.
set -euo pipefail
echo "The scene host is not built yet: there is no demo to run." >&2
exit 1
