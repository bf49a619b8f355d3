#!/usr/bin/env bash
# The whole check, from a fresh Debian machine: installs what is missing,
# checks the code style, builds the native and the Windows tree, and runs
# every test (the Windows ones under Wine, in code page 1252 and 932); the
# native tests run again under the sanitizers, the portable code is fuzzed
# for a bounded time, the real program is driven end to end, and the release
# archive is packed twice and checked as a user meets it; then a short
# benchmark run and the measurements under Wine, which report their aims but
# fail only when they cannot measure. The trees that only later stages need
# are built while the Wine stages wait on their windows.
# A stage that fails does not stop the others: the summary at the end counts
# every tree, says which stages failed, and the command then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh

results=build/test-summary
rm -rf "$results"
mkdir -p "$results"

# Each stage's wall time goes into the summary, so growth shows at every run.
failed_stages=()
stage_times=()
stage() { # name command...
  local name=$1 began=$SECONDS
  shift
  if ! "$@"; then
    failed_stages+=("$name")
    echo "test: the $name stage FAILED; going on to the others" >&2
  fi
  stage_times+=("$name $((SECONDS - began))")
}

# Builds a tree and runs its tests.
build_and_test() { # tree [ctest options...]
  scripts/build.sh "$1" && test_tree "$@"
}

# Runs a built tree's tests with CTest, keeping the log and a JUnit report; a
# tree with no tests at all is an error. Each GoogleTest program leaves its own
# reports: old ones must not stand in for one that did not run.
test_tree() { # tree [ctest options...]
  local tree=$1
  shift
  rm -rf "build/$tree/test-results"
  ctest --test-dir "build/$tree" --no-tests=error --output-on-failure \
    --output-junit "$PWD/$results/$tree.junit.xml" "$@" 2>&1 | tee "$results/$tree.log"
}

# The Wine stages mostly wait on windows (about a quarter of two cores busy),
# so the trees needed later are built meanwhile, one after another at the
# idle class of the scheduler (SCHED_IDLE), where they take only the cores the
# stages leave idle and give way at once when a stage wakes. Each tree
# leaves its exit status and its wall time in the summary folder.
background_builds() { # tree...
  local tree status began
  for tree in "$@"; do
    status=0
    began=$SECONDS
    case $tree in
      release) chrt --idle 0 scripts/package.sh --build-only --tree build/release ;;
      *) chrt --idle 0 scripts/build.sh "$tree" ;;
    esac >"$results/$tree.build.log" 2>&1 || status=$?
    echo "$((SECONDS - began))" >"$results/$tree.build-seconds"
    echo "$status" >"$results/$tree.built"
  done
}
builder=""
# Waits for a tree of the background builds; fails, with the end of its log,
# when it did not build.
built() { # tree
  while [[ ! -f "$results/$1.built" ]] && kill -0 "$builder" 2>/dev/null; do sleep 1; done
  [[ "$(cat "$results/$1.built" 2>/dev/null)" == 0 ]] && return 0
  echo "test: the $1 tree did not build:" >&2
  tail -n 40 "$results/$1.build.log" >&2 || true
  return 1
}

stage native build_and_test native -j2
# The style sheet tests' tables, answered by headless Chromium.
stage browser-tables tests/browser/check_css_cases.sh

stage windows-build scripts/build.sh windows
background_builds release sanitize fuzz benchmark &
builder=$!
stage windows test_tree windows

# The release archive, packed twice from this commit (from the Windows tree and
# from the release tree) and unpacked and run as a user would.
package() {
  built release || return 1
  timeout 1800 tests/package/check_package.sh 2>&1 | tee "$results/package.log"
}
stage package package

# The real program driven by keys under Wine, its page opened in Chromium.
stage end-to-end timeout 600 tests/e2e/end_to_end.sh

sanitize() { built sanitize && test_tree sanitize -j2; }
stage sanitize sanitize

fuzz() { built fuzz && scripts/fuzz.sh 2>&1 | tee "$results/fuzz.log"; }
stage fuzz fuzz

benchmark() {
  built benchmark || return 1
  mkdir -p build/measurements
  build/benchmark/tests/benchmark/tintframe_benchmarks --benchmark_min_time=0.05 \
    --benchmark_out=build/measurements/benchmark.json --benchmark_out_format=json
}
stage benchmark benchmark
wait "$builder" || true
stage measure scripts/measure.sh

# --- the summary: test cases, read from the reports ----------------------------

# The number in attribute="N" of the first such element in an XML file.
xml_number() { # file element attribute
  tr '\n' ' ' <"$1" | grep -o "<$2[[:space:]][^>]*>" | head -n 1 |
    sed -n "s/.*[[:space:]]$3=\"\([0-9]*\)\".*/\1/p" || true
}
# The numbers of every such element added up.
xml_sum() { # file element attribute
  tr '\n' ' ' <"$1" | grep -o "<$2[[:space:]][^>]*>" |
    sed -n "s/.*[[:space:]]$3=\"\([0-9]*\)\".*/\1/p" | awk '{ n += $1 } END { print n + 0 }' || true
}

# Counts "passed failed skipped ran" of one report whose top element (the
# element named) holds the totals; skipped cases are added up over the
# elements named last. A report that is missing or holds no tests counts as
# one failed case, so that the failed count shows it, and is named.
not_run=()
failed_after=()
report_counts() { # report total-element skipped-element label
  local tests failures errors disabled skipped
  tests=$(if [[ -f "$1" ]]; then xml_number "$1" "$2" tests; fi)
  if [[ -z "$tests" || "$tests" -eq 0 ]]; then
    if [[ -f "$1" ]]; then not_run+=("$4 (no tests)"); else not_run+=("$4 (no report)"); fi
    counts=(0 1 0 0)
    return
  fi
  failures=$(xml_number "$1" "$2" failures)
  errors=$(xml_number "$1" "$2" errors)
  disabled=$(xml_number "$1" "$2" disabled)
  skipped=$(xml_sum "$1" "$3" skipped)
  failures=$((${failures:-0} + ${errors:-0}))
  counts=($((tests - failures - ${disabled:-0} - skipped)) "$failures" "$skipped" "$tests")
}

# Every tree registers its GoogleTest programs whole (or in shards), each
# writing a GoogleTest report to the place its command line names: every one
# must be there and hold tests. Under Wine the place is on drive Z:. A program
# that CTest saw fail after a report without failures (a leak found at exit)
# counts one failed case more. The tree's other tests (the differential ones)
# are counted from CTest's JUnit report; the Windows tree's others only start
# and stop Wine and the small disk.
tree_counts() { # tree junit label [others]: "others" counts the tests outside the programs
  local tree=$1 junit=$2 label=$3 others=${4:-} report name status
  local passed=0 failed=0 skipped=0 ran=0
  local -A report_of=()
  while IFS=$'\t' read -r name report; do
    report_of[$name]=$report
  done < <(ctest --test-dir "build/$tree" --show-only=json-v1 2>/dev/null |
    node -e 'let text = "";
process.stdin.on("data", (chunk) => (text += chunk));
process.stdin.on("end", () => {
  for (const test of JSON.parse(text).tests ?? []) {
    for (const argument of test.command ?? []) {
      const path = argument.startsWith("--gtest_output=xml:") && argument.slice(19);
      if (path) console.log(test.name + "\t" + path.replace(/^Z:/, ""));
    }
  }
});' || true)
  if [[ ${#report_of[@]} -eq 0 ]]; then
    not_run+=("$label (no test programs)")
    counts=(0 1 0 0)
    return
  fi
  for name in "${!report_of[@]}"; do
    report_counts "${report_of[$name]}" testsuites testsuite "$name"
    passed=$((passed + counts[0]))
    failed=$((failed + counts[1]))
    skipped=$((skipped + counts[2]))
    ran=$((ran + counts[3]))
  done
  if [[ -f "$junit" ]]; then
    while read -r name status; do
      if [[ -n "${report_of[$name]+set}" ]]; then
        if [[ $status == fail && -f "${report_of[$name]}" ]] &&
          [[ "$(xml_number "${report_of[$name]}" testsuites failures)" == 0 ]]; then
          failed=$((failed + 1))
          failed_after+=("$name")
        fi
        continue
      fi
      [[ -n $others ]] || continue
      ran=$((ran + 1))
      case $status in
        run) passed=$((passed + 1)) ;;
        fail) failed=$((failed + 1)) ;;
        *) skipped=$((skipped + 1)) ;;
      esac
    done < <(tr '\n' ' ' <"$junit" | grep -o '<testcase [^>]*>' |
      sed -n 's/.* name="\([^"]*\)".* status="\([^"]*\)".*/\1 \2/p')
  fi
  counts=("$passed" "$failed" "$skipped" "$ran")
}

tree_counts native "$results/native.junit.xml" "the native tree" others
read -r native_passed native_failed native_skipped native_ran <<<"${counts[*]}"
tree_counts sanitize "$results/sanitize.junit.xml" "the sanitized tree" others
read -r sanitize_passed sanitize_failed _ <<<"${counts[*]}"
tree_counts windows "$results/windows.junit.xml" "the windows tree"
read -r windows_passed windows_failed windows_skipped windows_ran <<<"${counts[*]}"

echo "native: ${native_ran} cases; windows: ${windows_ran} cases over both locales and" \
  "the 144-dpi run (${windows_skipped} skipped as meant for the other code page)"
# The sanitized run repeats the native cases: said apart, not added in.
echo "sanitize: the native cases again under ASan and UBSan, ${sanitize_passed} passed," \
  "${sanitize_failed} failed, not counted below"
sed -n 's/^fuzz: \([0-9]* targets.*\)/fuzz: \1/p' "$results/fuzz.log" 2>/dev/null || true
sed -n 's/^package: \(PASS, [0-9]* checks.*\)/package: the release archive, \1/p' \
  "$results/package.log" 2>/dev/null || true
if [[ ${#not_run[@]} -gt 0 ]]; then
  printf 'test: ran no tests: %s\n' "${not_run[@]}" >&2
fi
if [[ ${#failed_after[@]} -gt 0 ]]; then
  printf 'test: failed after its cases, counted as one failed case: %s (see its log)\n' \
    "${failed_after[@]}" >&2
fi
if [[ ${#failed_stages[@]} -gt 0 ]]; then
  echo "test: failed stages: ${failed_stages[*]}" >&2
fi
printf 'time:'
for entry in "${stage_times[@]}"; do printf ' %s %ss,' ${entry}; done
echo " ${SECONDS}s in all"
printf 'built beside the Wine stages:'
for tree in release sanitize fuzz benchmark; do
  printf ' %s %ss,' "$tree" "$(cat "$results/$tree.build-seconds" 2>/dev/null || echo '?')"
done
echo
passed=$((native_passed + windows_passed))
failed=$((native_failed + windows_failed))
skipped=$((native_skipped + windows_skipped))
echo "tests: ${passed} passed, ${failed} failed, ${skipped} skipped"
[[ ${#failed_stages[@]} -eq 0 && $failed -eq 0 ]]
