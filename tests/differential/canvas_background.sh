#!/usr/bin/env bash
# The canvas background map against headless Chromium's screenshots at 1x
# and 2x: a check by hand (about 80 s), not part of the test command.
#   canvas_background.sh CANVAS_BACKGROUND_CHECK WORK_FOLDER
set -euo pipefail
check=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
"$check" write "$work"
while read -r name ratios; do
  for ratio in $ratios; do
    timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --window-size=200,150 --force-device-scale-factor="$ratio" \
      --screenshot="$work/$name-$ratio.png" "file://$work/$name.html" >/dev/null 2>&1
  done
done <"$work/cases.txt"
"$check" compare "$work"
