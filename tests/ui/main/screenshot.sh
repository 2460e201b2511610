#!/usr/bin/env bash
# Takes the README's picture of the main window after a real calculation:
# starts vestara on a virtual display, types a case with the keyboard and
# mouse as a clerk would, presses "محاسبه حکم", types the name, and saves
# the window to docs/main-window.png (or the path given).
# Needs xvfb, xauth, xdotool and imagemagick; build first.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${BUILD_DIR:-$top/build}
out=$(realpath -m "${1:-$top/docs/main-window.png}")

if [ -z "${VESTARA_SCREENSHOT_INNER:-}" ]; then
  export VESTARA_SCREENSHOT_INNER=1 BUILD_DIR=$build
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$out"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# Last year's base data, as the previous run left them.
printf '1000\r\n10\r\n50000000\r\n60000000\r\n70000000\r\n5000000\r\n2000000\r\n' >"$work/info.ini"
cd "$work"
"$build/bin/vestara" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "v14" | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the client area

click() { xdotool mousemove "$((X + $1))" "$((Y + $2))" click 1; sleep 0.15; }
# Clicks into an edit, empties it with the keys a clerk would use (the
# filtered edits drop Ctrl+A) and types the value.
put() {
  click "$1" "$2"
  xdotool key End $(printf 'BackSpace %.0s' {1..12})
  xdotool type --delay 40 "$3"
  sleep 0.1
}

# Client-area points: panel of the decree inputs at (11, 30), results panel at (10, 446).
click 725 60; xdotool key Down Down Down Down Down Down Return; sleep 0.2  # group 7
put 743 84 4500000     # previous base salary
put 743 110 700000     # previous seniority increase
put 725 135 5          # seniority percentage
put 725 160 20         # job allowance percentage
put 725 185 30         # attraction allowance percentage
click 99 60; xdotool key Down Return; sleep 0.2  # social security
put 377 64 1           # one incentive group
put 45 84 2            # children
click 320 106          # married
click 119 376          # محاسبه حکم
sleep 0.5
click 321 721
xdotool type --delay 60 "مریم احمدی"
xdotool mousemove "$((X + 560))" "$((Y + 395))"
sleep 0.8
import -window "$win" "$out"
echo "saved $out"
