#!/usr/bin/env bash
# The whole check, from a fresh Debian machine: installs what is missing,
# checks the code style, builds the native and the Windows tree, and runs
# every test (the Windows ones under Wine, in code page 1252 and 932); the
# native tests run again under the sanitizers, the portable code is fuzzed
# for a bounded time, and the real program is driven end to end; then a short
# benchmark run and the measurements under Wine, which report their aims but
# fail only when they cannot measure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh

results=build/test-summary
mkdir -p "$results"

scripts/build.sh native
ctest --test-dir build/native -j2 --output-on-failure | tee "$results/native.log"

started=$SECONDS
scripts/build.sh sanitize
ctest --test-dir build/sanitize -j2 --output-on-failure | tee "$results/sanitize.log"
sanitize_seconds=$((SECONDS - started))

scripts/fuzz.sh | tee "$results/fuzz.log"

scripts/build.sh windows
rm -rf build/windows/test-results
ctest --test-dir build/windows --output-on-failure | tee "$results/windows.log"

# The real program driven by keys under Wine, its page opened in Chromium.
timeout 300 tests/e2e/end_to_end.sh

scripts/build.sh benchmark
mkdir -p build/measurements
build/benchmark/tests/benchmark/tintframe_benchmarks --benchmark_min_time=0.05 \
  --benchmark_out=build/measurements/benchmark.json --benchmark_out_format=json
scripts/measure.sh

# A last line over the native and the Windows tree, counting test cases rather
# than test programs: the native tree registers each case with CTest, the
# Windows tree whole programs that leave GoogleTest reports.
ctest_counts() { # log: "failed total" from CTest's last lines
  sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1"
}
read -r native_failed native_total < <(ctest_counts "$results/native.log")
read -r _ sanitize_total < <(ctest_counts "$results/sanitize.log")
reports=(build/windows/test-results/*.xml)
sum_attribute() { # element attribute: adds up attribute="N" of every such element
  sed -n "s/.*<$1 [^>]*$2=\"\([0-9]*\)\".*/\1/p" "${reports[@]}" | awk '{ n += $1 } END { print n + 0 }'
}
windows_total=$(sum_attribute testsuites tests)
windows_failed=$(sum_attribute testsuites failures)
windows_skipped=$(sum_attribute testsuite skipped)
echo "native: ${native_total} cases; windows: ${windows_total} cases over both locales and" \
  "the 144-dpi run (${windows_skipped} skipped as meant for the other code page)"
# The sanitized run repeats the native cases: said apart, not added in.
echo "sanitize: the ${sanitize_total} native cases again under ASan and UBSan" \
  "(${sanitize_seconds} s with the build), not counted below"
sed -n 's/^fuzz: \([0-9]* targets.*\)/fuzz: \1; no findings/p' "$results/fuzz.log"
failed=$((native_failed + windows_failed))
echo "tests: $((native_total + windows_total - failed - windows_skipped)) passed, ${failed} failed, ${windows_skipped} skipped"
