#!/usr/bin/env bash
# Shows the style sheet tests' tables (tests/core/css_*_cases.inc) to
# headless Chromium and fails when it answers otherwise than a table
# expects: which elements a selector matches, what colour a cascade gives,
# whether a media query holds, which declarations a style attribute keeps. The native tests check the engine against the
# same tables, so the expectations there are Chromium's.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$work/check.html
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><pre id="result"></pre>'
  for kind in selector cascade media style_attribute; do
    table=tests/core/css_${kind}_cases.inc
    if grep -qi '</script' "$table"; then
      echo "check_css_cases: $table holds </script, which the page cannot carry" >&2
      exit 2
    fi
    echo "<script type=\"text/plain\" id=\"$kind\">"
    sed '1d;$d' "$table"
    echo '</script>'
  done
  echo '<script>'
  cat tests/browser/css_cases.js
  echo '</script></body></html>'
} >"$page"

timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --virtual-time-budget=60000 \
  --dump-dom "file://$page" 2>/dev/null >"$work/out.html"

report=$(tr "\n" "\r" <"$work/out.html" | sed -n "s|.*<pre id=\"result\"[^>]*>\([^<]*\)</pre>.*|\1|p" | tr "\r" "\n" |
  sed -e 's/<[^>]*>//g' -e 's/&quot;/"/g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g')
if ! grep -q 'data-done' "$work/out.html"; then
  echo "check_css_cases: Chromium did not finish the tables" >&2
  exit 1
fi
echo "$report" | head -n 1
failures=$(echo "$report" | tail -n +2 | sed '/^$/d')
if [ -n "$failures" ]; then
  echo "$failures"
  exit 1
fi
