#!/usr/bin/env bash
# Measures the built program under Wine, in the Windows tree's prefix with one
# wineserver kept alive, under ja_JP.UTF-8 (code page 932, as on the target
# systems):
#   - start-up of build/windows/tintframe.exe to its window shown, against a
#     program that only registers a class and shows a window, and against one
#     that loads what the program's window loads (manifest, common controls,
#     COM, shell32, the menu bar and a multi-line edit);
#   - CreateTestPage with 1, 4 and 10 MiB in the editor, against CopyFileW of
#     a file of the page's size and against reading it into memory and writing
#     it out with WriteFile; a drop with the default body to the browser's
#     launch call, against writing the page's bytes with WriteFile;
#   - the peak working set with the default page written, and with ten
#     megabytes in the editor and a page written, as Wine reports it, checked
#     against the Linux process's own high-water mark;
#   - then the legibility report's timings, and ライブ表示's reloads in headless
#     Chromium against a bare reload and against live-server (see below).
# Prints a table of medians and ratios and writes it, with every sample, to
# build/measurements/. A missed aim is reported, not failed: timings on a
# shared machine are noisy. A measurement that cannot be made fails.
#   TINTFRAME_MEASURE_RUNS=N   runs of each timing (default 7)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${TINTFRAME_MEASURE_RUNS:-7}"
tree=build/windows
programs="$tree/tests/performance"
out=build/measurements
for f in "$tree/wine-run" "$tree/tintframe.exe" "$programs/start_timer.exe" \
  "$programs/minimal_window.exe" "$programs/minimal_loaded_window.exe" "$programs/page_timer.exe"; do
  [[ -e "$f" ]] || { echo "measure: $f is missing; build it with scripts/build.sh windows" >&2; exit 1; }
done
mkdir -p "$out"
raw="$out/samples.txt"
: >"$raw"

fail() {
  echo "measure: $*" >&2
  exit 1
}
# The Windows name of a file here, through Wine's drive Z:.
windows_path() { local p; p="$(realpath "$1")"; echo "Z:${p//\//\\}"; }
# The number after key= in the line of the samples file that starts with `kind`.
value() {
  local v
  v=$(sed -n "s/^$1 .*\b$2=\([0-9.]*\).*/\1/p" "$raw" | tail -n 1)
  [[ -n "$v" ]] || fail "no $2 in the $1 measurement"
  echo "$v"
}

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
"$tree/wine-run" --start --headless
trap '"$tree/wine-run" --stop' EXIT

# Each program is copied into a fresh folder of its own for every run, so it
# starts as on its first run and its settings file lands there, not here.
"$tree/wine-run" "$programs/start_timer.exe" "$runs" "$(windows_path "$programs/minimal_window.exe")" \
  "$(windows_path "$programs/minimal_loaded_window.exe")" "$(windows_path "$tree/tintframe.exe")" \
  >>"$raw" || fail "the start-up could not be timed"
"$tree/wine-run" "$programs/page_timer.exe" time "$runs" >>"$raw" ||
  fail "the page creation could not be timed"
# The Linux high-water mark of the same process, to check Wine's counters by.
/usr/bin/time -f 'linux max_resident_kib=%M' -a -o "$raw" \
  "$tree/wine-run" "$programs/page_timer.exe" memory >>"$raw" ||
  fail "the memory could not be measured"

minimal_ms=$(value "startup minimal_window" shown_ms)
loaded_ms=$(value "startup minimal_loaded_window" shown_ms)
tintframe_ms=$(value "startup tintframe" shown_ms)
minimal_peak=$(value "startup minimal_window" peak_working_set_kib)
loaded_peak=$(value "startup minimal_loaded_window" peak_working_set_kib)
tintframe_peak=$(value "startup tintframe" peak_working_set_kib)
drop_ms=$(value drop drop_to_launch_ms)
drop_write_ms=$(value drop write_file_ms)
drop_flush_ms=$(value drop write_flush_ms)
drop_bytes=$(value drop bytes)
default_kib=$(value memory default_page_kib)
editor_kib=$(value memory ten_mb_editor_kib)
large_kib=$(value memory ten_mb_page_kib)
exit_kib=$(value memory exit_kib)
linux_kib=$(value linux max_resident_kib)

# Wine's peak working set should be the process's resident high-water mark.
awk -v w="$exit_kib" -v l="$linux_kib" 'BEGIN { exit !(w > 0.8 * l && w < 1.25 * l) }' ||
  fail "Wine reports a peak working set of ${exit_kib} KiB, Linux ${linux_kib} KiB"

# The median of the ratios within each round, where the program and its
# yardstick ran one right after the other: a slow spell of the machine
# tends to hit both. Reads "round program-ms yardstick-ms" lines.
median_ratio() {
  awk '$3 > 0 { q[++n] = $2 / $3 }
       END { if (n == 0) exit 1
             for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (q[j] < q[i]) { t = q[i]; q[i] = q[j]; q[j] = t }
             print n % 2 ? q[(n + 1) / 2] : (q[n / 2] + q[n / 2 + 1]) / 2 }'
}
# Start-up rounds of the program against one yardstick.
startup_paired() {
  awk -v y="$1" '$1 == "sample" && $3 != "round=0" && ($2 == "tintframe" || $2 == y) {
      split($3, r, "="); split($4, s, "="); v[r[2], $2] = s[2]; rounds[r[2]] = 1 }
    END { for (k in rounds) print k, v[k, "tintframe"], v[k, y] }' "$raw" | median_ratio
}
startup_vs_loaded=$(startup_paired minimal_loaded_window) || fail "no start-up rounds"
startup_vs_minimal=$(startup_paired minimal_window) || fail "no start-up rounds"
# Page rounds of one size against one yardstick (the field after the page's).
page_paired() {
  awk -v size="size_mib=$1" -v field="$2" '$1 == "sample" && $2 == "page" && $3 == size {
      split($5, p, "="); split($field, y, "="); print $4, p[2], y[2] }' "$raw" | median_ratio
}
drop_paired=$(awk '$1 == "sample" && $2 == "drop" {
    split($4, d, "="); split($5, w, "="); print $3, d[2], w[2] }' "$raw" | median_ratio) ||
  fail "no drop rounds"

# One row per page size, against both yardsticks; the aim is for 10 MiB.
page_rows=""
for mib in 1 4 10; do
  pm=$(value "page size_mib=$mib" create_test_page_ms)
  cm=$(value "page size_mib=$mib" copy_file_ms)
  rm=$(value "page size_mib=$mib" read_write_ms)
  pb=$(value "page size_mib=$mib" bytes)
  pr=$(page_paired "$mib" 7) || fail "no page rounds of $mib MiB"
  pc=$(page_paired "$mib" 6) || fail "no page rounds of $mib MiB"
  page_rows+=$(awk -v mib="$mib" -v pm="$pm" -v cm="$cm" -v rm="$rm" -v pb="$pb" -v pr="$pr" \
    -v pc="$pc" 'BEGIN {
    if (rm <= 0 || cm <= 0) exit 1
    aim = mib == 10 ? (pm / rm <= 2 ? "<= 2: met" : "<= 2: missed") : ""
    printf "%-46s %9.1f %9.1f %7.2f %7.2f  %s\n",
      sprintf("CreateTestPage, %.1f MB page, ms (vs read+write)", pb / 1e6), pm, rm, pm / rm, pr, aim
    printf "%-46s %9.1f %9.1f %7.2f %7.2f\n", "  the same vs CopyFileW", pm, cm, pm / cm, pc
    printf "%-46s %9.2f\n", "  cost per MiB, ms", pm / mib
  }') || fail "a page timing came out as zero"
  page_rows+=$'\n'
done

# The aims are for the ratio of the medians; the paired ratio is shown beside it.
table=$(awk -v runs="$runs" -v mm="$minimal_ms" -v lm="$loaded_ms" -v tm="$tintframe_ms" \
  -v sl="$startup_vs_loaded" -v sm="$startup_vs_minimal" \
  -v mp="$minimal_peak" -v lp="$loaded_peak" -v tp="$tintframe_peak" \
  -v dm="$drop_ms" -v dw="$drop_write_ms" -v df="$drop_flush_ms" -v dp="$drop_paired" \
  -v db="$drop_bytes" -v dk="$default_kib" -v ek="$editor_kib" -v lk="$large_kib" \
  -v xk="$linux_kib" -v rows="$page_rows" 'BEGIN {
  if (mm <= 0 || lm <= 0 || dw <= 0) exit 1
  printf "%-46s %9s %9s %7s %7s  %s\n", "median of " runs " runs", "program", "yardstick", "ratio",
    "paired", "aim"
  printf "%-46s %9.1f %9.1f %7.2f %7.2f  %s\n", "start-up to window shown, ms (vs loaded minimal)",
    tm, lm, tm / lm, sl, tm / lm <= 1.1 ? "<= 1.1: met" : "<= 1.1: missed"
  printf "%-46s %9.1f %9.1f %7.2f %7.2f\n", "  the same vs the bare minimal window", tm, mm, tm / mm, sm
  printf "%s", rows
  printf "%-46s %9.2f %9.2f %7.2f %7.2f  %s\n",
    sprintf("drop to launch call, %.1f kB page, ms (vs write)", db / 1e3), dm, dw, dm / dw, dp,
    dm / dw <= 1.5 ? "<= 1.5: met" : "<= 1.5: missed"
  printf "%-46s %9.2f %9.2f %7.2f\n", "  the same vs a write flushed to the disk", dm, df, dm / df
  printf "%-46s %9.1f %9.1f\n", "peak working set at start, MiB (vs loaded min.)", tp / 1024, lp / 1024
  printf "%-46s %9.1f\n", "  the bare minimal window, MiB", mp / 1024
  printf "%-46s %9.1f\n", "peak working set, default page, MiB", dk / 1024
  printf "%-46s %9.1f\n", "peak working set, 10 MiB put in the editor, MiB", ek / 1024
  # The editor holds 10 MiB as UTF-16 (20 MiB); one ANSI copy is 10 MiB.
  budget = dk / 1024 + 20 + 10 + 10
  printf "%-46s %9.1f %9.1f %7s %7s  %s\n", "peak working set, then a page written, MiB", lk / 1024,
    budget, "", "", lk / 1024 <= budget ? "<= text+copy+10: met" : "<= text+copy+10: missed"
  printf "%-46s %9.1f\n", "  the same by Linux, MiB", xk / 1024
}') || fail "a timing came out as zero"

{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(wine --version 2>/dev/null)," \
    "LANG=$LANG"
  echo "$table"
} | tee "$out/results.txt"
echo "measure: samples in $raw"

# The legibility report on a 12-megapixel JPEG against the imaging component
# decoding it alone (aim: at most 1.3 times), the rows of the default body's
# colours once the histogram exists (aim: under 1 ms), and what the report
# keeps of the image; a 20000 x 20000 PNG counted whole, at a cost per pixel
# no higher than the JPEG's. A separate step, after the table above.
report_timer="$programs/report_timer.exe"
[[ -e "$report_timer" ]] || fail "$report_timer is missing; build it with scripts/build.sh windows"
"$tree/wine-run" "$report_timer" "$runs" >>"$raw" || fail "the legibility report could not be timed"
grep -E '^(pageread|report|rows|suggestions|map|held|huge) ' "$raw" | tr -d '\r' | awk '
  $1 == "pageread" { split($2, s, "="); split($6, b, "="); printf "a pause in the typing with the report open, %s: %s %s %s %s (aim: window held < 50 ms: %s)\n", s[2] == 0 ? "the default body" : s[2] " MiB", $4, $5, $6, $7, b[2] + 0 < 50 ? "met" : "missed" }
  $1 == "huge" { split($3, h, "="); split($4, j, "="); printf "20000 x 20000 PNG counted whole: %s %s vs the JPEG %s (aim: no higher: %s)\n", $2, $3, $4, h[2] + 0 <= j[2] + 0 ? "met" : "missed" }
  $1 == "report" { split($4, r, "="); printf "legibility report vs decoding alone: %s %s %s (aim <= 1.3: %s)\n", $2, $3, $4, r[2] <= 1.3 ? "met" : "missed" }
  $1 == "rows" { split($4, m, "="); printf "rows for the default body: %s %s %s (aim < 1 ms: %s)\n", $2, $3, $4, m[2] < 1 ? "met" : "missed" }
  $1 == "suggestions" { split($4, m, "="); printf "both suggestions for the default body: %s %s %s (aim < 50 ms: %s)\n", $2, $3, $4, m[2] < 50 ? "met" : "missed" }
  $1 == "map" { split($2, m, "="); printf "map of a 4096 x 4096 image for one row: %s (aim < 150 ms: %s); its count %s, holding the plane %s\n", $2, m[2] < 150 ? "met" : "missed", $3, $4 }
  $1 == "held" { printf "kept of the image after the report: %s of %s\n", $2, $3 }' | tee -a "$out/results.txt"

# ライブ表示 in headless Chromium at 1280 x 720, the default body over a tile
# (tests/performance/live_timer.cpp and live_reload.mjs): from the end of a
# pause in the typing, and from F5, to the reloaded page's own load event,
# against a bare location.reload() of the same page in the same browser
# (aim: at most 1.2 times); the window's answers to messages meanwhile (aim:
# under 20 ms); and, for the record, live-server from npm serving the same
# page, from its file saved to the reloaded page (ours should be the faster).
live_timer="$programs/live_timer.exe"
[[ -e "$live_timer" ]] || fail "$live_timer is missing; build it with scripts/build.sh windows"
[[ -d tests/differential/node_modules/playwright-core && -d tests/performance/live_server/node_modules/live-server ]] ||
  fail "playwright-core or live-server is missing: run scripts/install-deps.sh"
node tests/performance/live_reload.mjs "$tree/wine-run" "$live_timer" "$runs" >>"$raw" ||
  fail "the live view could not be timed"
grep -E '^(live|liveserver) ' "$raw" | awk '
  function field(name,   i, kv) { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] } return "" }
  $1 == "live" {
    t = field("typing_to_load_ms"); f = field("f5_to_load_ms"); r = field("reload_page_load_ms")
    if (r <= 0) exit 1
    # The aim is read off the wall clocks, free of the report'\''s own trip;
    # the server'\''s clock, with it, beside them.
    tw = field("typing_wall_ms"); fw = field("f5_wall_ms")
    printf "live view: a pause in the typing to the reloaded page loaded: %.1f ms vs a bare reload %.1f ms: %.2f (paired %.2f; aim <= 1.2: %s); by the server with the report'\''s trip %.1f ms: %.2f (paired %.2f)\n", tw, r, tw / r, field("typing_wall_paired"), tw / r <= 1.2 ? "met" : "missed", t, t / r, field("typing_paired")
    printf "live view: F5 to the reloaded page loaded: %.1f ms vs a bare reload %.1f ms: %.2f (paired %.2f; aim <= 1.2: %s); by the server with the report'\''s trip %.1f ms: %.2f (paired %.2f)\n", fw, r, fw / r, field("f5_wall_paired"), fw / r <= 1.2 ? "met" : "missed", f, f / r, field("f5_paired")
    printf "live view: the page'\''s own load time in those reloads: %.1f ms (typing), %.1f ms (F5); page %d bytes\n", field("typing_page_load_ms"), field("f5_page_load_ms"), field("bytes")
    a = field("answer_max_ms")
    printf "live view: the window'\''s answers during a reload: longest %.1f ms, median of each reload'\''s longest %.1f ms (aim < 20 ms: %s)\n", a, field("answer_median_ms"), a < 20 ? "met" : "missed"
    ours_t = tw; ours_f = fw
  }
  $1 == "liveserver" {
    s = field("saved_to_load_ms")
    printf "live-server %s: a saved file to the reloaded page loaded: %.1f ms vs a bare reload %.1f ms (paired %.2f); ours the faster: %s\n", field("version"), s, field("reload_to_load_ms"), field("paired"), ours_t < s && ours_f < s ? "met" : "missed"
  }' | tee -a "$out/results.txt" || fail "a live view timing came out as zero"
