#!/usr/bin/env bash
# The pixels the program counts behind each text, from the layout the served
# script posts, against Chromium's screenshots of the same pages.
#   layout_coverage.sh LAYOUT_COVERAGE_CHECK WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$1 work=$2
node=${TINTFRAME_NODE:-node}

if [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "layout_coverage: playwright-core is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/frameworks"
work=$(cd "$work" && pwd)
# A framework's page, whose layout is only read: large, and within limits.
"$node" "$here/framework_pages.mjs" "$work/frameworks"
"$check" write "$work" "$work"/frameworks/60-bootstrap.htm
"$node" "$here/chromium_layout_shots.mjs" "$work"
"$check" compare "$work"
