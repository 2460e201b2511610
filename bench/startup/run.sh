#!/usr/bin/env bash
# Start-up benchmark: vestara against a bare Qt window, side by side.
# Usage: bench/startup/run.sh [BUILD_DIR] [RUNS]   (default build dir: build)
# Without a display it starts a virtual one (xvfb-run).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" python3 "$here/startup.py" "$build" "$runs"
fi
exec python3 "$here/startup.py" "$build" "$runs"
