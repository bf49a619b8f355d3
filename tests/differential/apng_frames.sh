#!/usr/bin/env bash
# The animated PNG cases of the core tests against Chromium.
#   apng_frames.sh APNG_CASES WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cases=$1 work=$2
node=${TINTFRAME_NODE:-node}

if [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "apng_frames: playwright-core is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
"$cases" >"$work/cases.json"
"$node" "$here/chromium_apng_frames.mjs" "$work/cases.json"
