#!/usr/bin/env bash
# The locales the tests run under: Persian (fa_IR.UTF-8) and German
# (de_DE.UTF-8), whose decimal separator is ",". Generated once through
# /etc/locale.gen, so a later locale-gen keeps them; quiet when present.
set -euo pipefail

wanted=(fa_IR.UTF-8 de_DE.UTF-8)

have=$(locale -a 2>/dev/null || true)
missing=()
for name in "${wanted[@]}"; do
  # locale -a lists fa_IR.UTF-8 as fa_IR.utf8.
  grep -qix "${name%%.*}.utf-\?8" <<<"$have" || missing+=("$name")
done
((${#missing[@]})) || exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Generating locales: ${missing[*]}" >&2
gen=/etc/locale.gen
[ -e "$gen" ] || "${sudo[@]}" touch "$gen"
for name in "${missing[@]}"; do
  if grep -q "^# *$name UTF-8\$" "$gen"; then
    "${sudo[@]}" sed -i "s/^# *$name UTF-8\$/$name UTF-8/" "$gen"
  elif ! grep -q "^$name UTF-8\$" "$gen"; then
    # A last line without its newline would take the entry on its end.
    if [ -s "$gen" ] && [ -n "$(tail -c1 "$gen")" ]; then echo | "${sudo[@]}" tee -a "$gen" >/dev/null; fi
    echo "$name UTF-8" | "${sudo[@]}" tee -a "$gen" >/dev/null
  fi
done
"${sudo[@]}" locale-gen --keep-existing >/dev/null

have=$(locale -a 2>/dev/null || true)
for name in "${missing[@]}"; do
  if ! grep -qix "${name%%.*}.utf-\?8" <<<"$have"; then
    echo "locale $name could not be generated" >&2
    exit 1
  fi
done
