#!/usr/bin/env bash
# Takes the README's picture of the staff window: makes a records file with
# two years of a small staff through vestara-batch, starts vestara beside it
# on a virtual display, opens the staff window with Ctrl+O, searches, and
# saves the window to docs/staff-window.png (or the path given).
# Needs xvfb, xauth, xdotool and imagemagick; build first.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${BUILD_DIR:-$top/build}
out=$(realpath -m "${1:-$top/docs/staff-window.png}")

if [ -z "${VESTARA_SCREENSHOT_INNER:-}" ]; then
  export VESTARA_SCREENSHOT_INNER=1 BUILD_DIR=$build
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$out"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '90000\r\n18\r\n104000000\r\n120000000\r\n130000000\r\n9000000\r\n9000000\r\n' >1403.ini
printf '100000\r\n20\r\n125000000\r\n140000000\r\n150000000\r\n10000000\r\n10000000\r\n' >info.ini
cat >1403.csv <<'CSV'
PersonnelNo,Edit1,ComboBox2,ComboBox3,EHGabl,EAGabl,Edit26,Edit5,Edit7,Edit8,Edit44,Edit12,Edit9,CheckBox11,CheckBox13,CheckBox14,CheckBox4,RadioButton2,Edit10
1001,علی رضایی,10,0,72000000,11000000,5,50,100,35,10,2,2,1,0,0,1,0,
1002,مریم احمدی,7,1,58000000,7500000,4,40,80,0,0,0,1,1,1,0,0,1,30
1003,رضا کریمی,14,0,93000000,15200000,5,60,120,40,15,3,0,0,0,1,1,0,
1004,سارا محمدی,3,1,41000000,3800000,3,30,60,0,0,0,0,0,0,0,0,0,
1005,حسین نوری,12,0,80000000,9000000,5,45,90,20,0,1,3,1,0,1,0,0,
1006,زهرا موسوی,9,0,66000000,8200000,5,50,100,0,0,0,2,1,1,0,0,0,
CSV
"$build/bin/vestara-batch" --db vestara.db --year 1403 --base 1403.ini 1403.csv >/dev/null
"$build/bin/vestara-batch" --db vestara.db --next-year 1403 1404 --base info.ini >/dev/null

"$build/bin/vestara" &
pid=$!
main=$(xdotool search --sync --onlyvisible --name "v14" | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y of the client area
xdotool mousemove "$((X + 600))" "$((Y + 440))" click 1  # into the results panel
sleep 0.2
xdotool key ctrl+o
staff=$(xdotool search --sync --onlyvisible --name "پرونده کارکنان" | head -1)
xdotool windowsize "$staff" 1150 640
xdotool windowmove "$staff" 0 0
sleep 1
import -window "$staff" "$out"
echo "saved $out"
