#!/usr/bin/env bash
# The canvas background map against headless Chromium's screenshots at 1x
# and 2x.
#   canvas_background.sh CANVAS_BACKGROUND_CHECK WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$1 work=$2
node=${TINTFRAME_NODE:-node}

if [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "canvas_background: playwright-core is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
"$check" write "$work"
"$node" "$here/chromium_canvas_shots.mjs" "$work"
"$check" compare "$work"
