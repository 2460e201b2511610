#!/usr/bin/env bash
# The two programs from a shell: --help and --version print and end with 0
# without any display; `vestara --desktop` starts in its data folder, made on
# first use, and leaves the shell's current directory alone; the first start
# makes an empty records file where the program works.
#   program_options.sh VESTARA VESTARA_BATCH VERSION
set -euo pipefail
vestara=$1 batch=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
check() {  # check NAME EXPECTED-TEXT COMMAND...
  local name=$1 want=$2 out rc=0
  shift 2
  out=$("${nodisplay[@]}" "$@" 2>"$scratch/err") || rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit status $rc: $(cat "$scratch/err")"
  grep -qF -- "$want" <<<"$out" || fail "$name: no '$want' in: $out"
}
check "vestara --help" "--desktop" "$vestara" --help
check "vestara -h" "--version" "$vestara" -h
check "vestara --version" "vestara $version" "$vestara" --version
check "vestara-batch --help" "--pdf" "$batch" --help
check "vestara-batch --version" "vestara-batch $version" "$batch" --version

mkdir "$scratch/shell"
cd "$scratch/shell"
XDG_DATA_HOME="$scratch/data" QT_QPA_PLATFORM=offscreen VESTARA_EXIT_AFTER_FIRST_PAINT=1 \
  "$vestara" --desktop || fail "vestara --desktop: exit status $?"
[ -d "$scratch/data/vestara" ] || fail "--desktop did not make \$XDG_DATA_HOME/vestara"
[ "$(stat -c %a "$scratch/data/vestara")" = 700 ] || fail "data folder mode $(stat -c %a "$scratch/data/vestara")"
[ -z "$(ls -A "$scratch/shell")" ] || fail "--desktop left files in the shell's directory: $(ls -A)"
# The first start makes the empty records file beside info.ini.
[ "$(head -c 15 "$scratch/data/vestara/vestara.db")" = "SQLite format 3" ] ||
  fail "no records file in the data folder: $(ls -A "$scratch/data/vestara")"

# From a shell: in the current directory; an existing file is left as it was.
mkdir "$scratch/work"
cd "$scratch/work"
QT_QPA_PLATFORM=offscreen VESTARA_EXIT_AFTER_FIRST_PAINT=1 "$vestara" || fail "vestara: exit status $?"
[ "$(head -c 15 vestara.db)" = "SQLite format 3" ] || fail "no records file in the current directory: $(ls -A)"
mkdir "$scratch/other"
printf 'not a records file' >"$scratch/other/vestara.db"
cd "$scratch/other"
QT_QPA_PLATFORM=offscreen VESTARA_EXIT_AFTER_FIRST_PAINT=1 "$vestara" || fail "vestara: exit status $?"
[ "$(cat vestara.db)" = "not a records file" ] || fail "start-up changed a file that is not a records file"

echo ok
