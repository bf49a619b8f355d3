#!/usr/bin/env bash
# Builds the fuzz targets of the portable code (build/fuzz: clang, libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for a bounded
# time, TINTFRAME_FUZZ_SECONDS (default 25) apiece. Each starts from its seed
# corpus in tests/fuzz/corpus/, copied into build/fuzz/runs/<target>/corpus/,
# where what it learns is kept for the next run; the committed seeds are left
# as they are. A crash, a sanitizer finding or a broken property fails the
# script, and the input that caused it is saved under
# build/fuzz/runs/<target>/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${TINTFRAME_FUZZ_SECONDS:-25}
targets=(relative_path ini_integer page_text css_sheet page_colours css_colour html_tree png_rows
  jpeg_rows live_request layout_message)

started=$SECONDS
scripts/build.sh fuzz

# Longest input tried: two paths of up to 150 folders each, deeper than any
# path from a dialog or a drop; a settings value with room for long runs of
# zeros; an editor text with lines past 4,096 bytes; HTML with room for
# deep nesting and long style attributes; style sheets with room for deep
# nesting of blocks and selectors; a colour value with room for colours and
# calculations nested past the parser's limit of 64; HTML past the 512
# open elements where the tree stops nesting; a PNG of a few frames of
# small pictures; a JPEG of a few scans of a small picture; a request with
# room past the header's limit of 8 KiB; a layout message of a few dozen
# texts and boxes.
max_len() {
  case "$1" in
    relative_path) echo 600 ;;
    ini_integer) echo 128 ;;
    page_text) echo 8192 ;;
    css_sheet) echo 8192 ;;
    page_colours) echo 4096 ;;
    css_colour) echo 2048 ;;
    html_tree) echo 8192 ;;
    png_rows) echo 4096 ;;
    jpeg_rows) echo 4096 ;;
    live_request) echo 12288 ;;
    layout_message) echo 8192 ;;
  esac
}

# Each target is one process on one core: they run side by side, as many at
# once as there are cores, each for its full time.
fuzz_one() { # target
  local target=$1 run=build/fuzz/runs/$1 status=0
  mkdir -p "$run/corpus" "$run/findings"
  cp tests/fuzz/corpus/"$target"/* "$run/corpus/"
  "build/fuzz/tests/fuzz/${target}_fuzz" "$run/corpus" \
    -dict="tests/fuzz/$target.dict" -max_len="$(max_len "$target")" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$run/findings/" -print_final_stats=1 >"$run/fuzz.log" 2>&1 || status=$?
  echo "$status" >"$run/status"
}
at_once=$(nproc 2>/dev/null || echo 1)
for target in "${targets[@]}"; do
  rm -f "build/fuzz/runs/$target/status"
  while (($(jobs -rp | wc -l) >= at_once)); do wait -n || true; done
  fuzz_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  run=build/fuzz/runs/$target
  log=$run/fuzz.log
  status=$(cat "$run/status" 2>/dev/null || echo "none")

  # "#123 DONE cov: 422 ft: 1906 corp: 425/46Kb ..." and the final statistics.
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  corpus=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$done_line")
  if [ "$status" = 0 ] && [ -n "$done_line" ]; then
    echo "fuzz: $target: ${runs} runs, ${rate}/s, cov ${cov}, ft ${features}," \
      "corpus ${corpus}: no findings"
  else
    failed+=("$target")
    echo "fuzz: $target FAILED (exit $status); the last lines of $log:" >&2
    tail -n 40 "$log" >&2
    sed -n 's/.*Test unit written to \(.*\)/fuzz: the input is saved in \1/p' "$log" >&2
  fi
done
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${at_once} at a time;" \
  "$((SECONDS - started)) s in all with the build"

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}; rerun one with build/fuzz/tests/fuzz/<target>_fuzz <input>" >&2
  exit 1
fi
