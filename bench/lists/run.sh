#!/usr/bin/env bash
# The drop-down lists benchmark on a virtual display when there is none.
# Usage: bench/lists/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$build/bin/lists_bench" "${2:-5}"
fi
exec "$build/bin/lists_bench" "${2:-5}"
