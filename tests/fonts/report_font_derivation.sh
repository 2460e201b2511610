#!/usr/bin/env bash
# The report's font files are exactly what derive.py makes from the embedded
# Vazirmatn UI cuts: a change to either side without the other fails here.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for style in Regular Bold; do
  "$top/third_party/report-font/derive.py" "$top/third_party/vazirmatn/Vazirmatn-UI-$style.ttf" \
    "$tmp/VestaraReport-$style.ttf"
  if ! cmp "$tmp/VestaraReport-$style.ttf" "$top/third_party/report-font/VestaraReport-$style.ttf"; then
    echo "VestaraReport-$style.ttf differs from what derive.py makes" >&2
    exit 1
  fi
done
# The committed checksums match the files.
(cd "$top/third_party/report-font" && sed -n 's/^\([0-9a-f]\{64\}\)  \(VestaraReport-.*\.ttf\)$/\1  \2/p' README.md | sha256sum -c --quiet -)
echo "report font: both cuts as derived"
