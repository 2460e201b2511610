#!/usr/bin/env bash
# Checks that no file under src/ includes from a layer above its own:
#   calc < files < store < roster < fonts < report < batch < ui < app
# A quoted include names its folder ("calc/state.h") or is a file beside the
# includer ("batch.h"); reaching up with "../" is refused, and so is a folder
# under src/ that is not a layer. The engine, the records and the batch
# front end's core include no Qt (the batch's PDF part, batch_pdf, does);
# neither do the files and roster layers. No window includes the batch front
# end: what a window shares with it lives in a layer below both.
#   tests/layering_test.sh SRC_DIR     check a tree; lists every violation
#   tests/layering_test.sh --self-test one tree per kind of violation must fail
set -euo pipefail

layers=(calc files store roster fonts report batch ui app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}

check() {
  local src=$1 bad=0 file rel layer own line target to
  while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    layer=${rel%%/*}
    own=$(rank "$layer")
    if [ "$own" -lt 0 ]; then
      echo "$rel: src/$layer is not a layer (${layers[*]})"
      bad=1
      continue
    fi
    while IFS= read -r line; do
      target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
      if [[ $target == ../* || $target == */../* ]]; then
        echo "$rel: includes \"$target\" by a relative path"
        bad=1
      elif [[ $target == */* ]]; then
        to=$(rank "${target%%/*}")
        if [ "$to" -gt "$own" ]; then
          echo "$rel: includes \"$target\" from above its layer ($layer)"
          bad=1
        elif [ "$layer" = ui ] && [[ $target == batch/* ]]; then
          echo "$rel: a window includes the batch front end (\"$target\")"
          bad=1
        fi
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
    case $rel in
      calc/* | files/* | store/* | roster/* | batch/*)
        if [[ $rel != batch/batch_pdf.* ]] &&
          grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
          echo "$rel: includes Qt in a layer that has none"
          bad=1
        fi
        ;;
    esac
  done < <(find "$src" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  return "$bad"
}

self_test() {
  local scratch failed=0
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN
  # name|file|its text; the first case is clean and must pass.
  local cases=(
    'clean|report/page.cpp|#include "report/page.h"\n#include "fonts/fonts.h"\n#include "calc/state.h"\n#include "local.h"\n#include <QPainter>'
    'calc includes ui|calc/pass.cpp|#include "ui/main/main_window.h"'
    'report includes batch|report/page.cpp|#include "batch/batch.h"'
    'batch includes app|batch/main.cpp|  #  include "app/look.h"'
    'fonts includes report|fonts/fonts.cpp|#include "report/page.h"'
    'relative path|report/page.cpp|#include "../ui/report/report_window.h"'
    'unknown folder|widgets/x.h|#include "calc/state.h"'
    'Qt in the engine|calc/state.h|#include <QString>'
    'Qt in the batch core|batch/batch.cpp|#include <QFile>'
    'files includes store|files/safe_file.cpp|#include "store/records.h"'
    'store includes roster|store/records.cpp|#include "roster/roster.h"'
    'Qt in the files layer|files/decode.cpp|#include <QTextCodec>'
    'Qt in the roster layer|roster/roster.cpp|#include <QString>'
    'a window includes the batch|ui/staff/staff_window.cpp|#include "batch/records_run.h"'
    'a window includes the batch PDFs|ui/main/fmain.cpp|#include "store/records.h"\n#include "batch/batch_pdf.h"'
  )
  local entry name path text
  for entry in "${cases[@]}"; do
    IFS='|' read -r name path text <<<"$entry"
    rm -rf "$scratch/src"
    mkdir -p "$scratch/src/$(dirname "$path")"
    printf '%b\n' "$text" >"$scratch/src/$path"
    if [ "$name" = clean ]; then
      check "$scratch/src" >/dev/null || { echo "self-test: a clean tree was refused"; failed=1; }
    elif check "$scratch/src" >/dev/null; then
      echo "self-test: not caught: $name"
      failed=1
    fi
  done
  return "$failed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:?usage: layering_test.sh SRC_DIR | --self-test}"
fi
