#!/usr/bin/env bash
# The differential test: every fragment of the corpus, the pages made with
# frameworks' shipped CSS (frameworks/), and the editor's first text, read by headless Chromium and by the report's reader, and the
# rows compared (compare_rows.mjs), less the departures listed.
#   compare.sh WRITE_PAGES READER_ROWS WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
write_pages=$1 reader_rows=$2 work=$3
node=${TINTFRAME_NODE:-node}

for package in playwright-core bootstrap bulma; do
  if [[ ! -d $here/node_modules/$package ]]; then
    echo "differential: $package is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done
rm -rf "$work"
mkdir -p "$work/pages" "$work/frameworks"
# The pages made with frameworks' CSS as npm installed it.
"$node" "$here/framework_pages.mjs" "$work/frameworks"
fragments=("$here"/corpus/*.htm "$work"/frameworks/*.htm)
"$write_pages" tile.png "$work/pages" "${fragments[@]}"
pages=()
for fragment in "${fragments[@]}"; do pages+=("$work/pages/${fragment##*/}"); done
pages+=("$work/pages/default-body.htm")

started=$EPOCHREALTIME
"$node" "$here/chromium_rows.mjs" "${pages[@]}" >"$work/chromium.txt"
awk -v n=${#pages[@]} -v from="$started" -v to="$EPOCHREALTIME" \
  'BEGIN { printf "differential: Chromium read %d pages in %.1f s\n", n, to - from }'
"$reader_rows" "${fragments[@]}" >"$work/reader.txt"
"$node" "$here/compare_rows.mjs" "$work/chromium.txt" "$work/reader.txt" "$here/departures.txt"
