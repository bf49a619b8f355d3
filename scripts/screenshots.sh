#!/usr/bin/env bash
# Takes README's picture of the legibility report beside the main window,
# docs/legibility-report.png: the program under Wine with its first HTML, a
# stand-in photograph dragged on, the report open. Needs the Windows and the
# native tree built (scripts/build.sh windows, scripts/build.sh native).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

program=build/windows/tintframe.exe
recorder=build/windows/tests/windows/record_command_line.exe
xdnd_drag=build/native/tests/e2e/xdnd_drag
work=build/docs-shots
out=${1:-docs/legibility-report.png}

drive_report_dir=$work
source scripts/lib/drive.sh

fail() {
  echo "screenshots: $*" >&2
  exit 1
}
for file in "$program" "$recorder" build/windows/wine-run "$xdnd_drag"; do
  [[ -e "$file" ]] || fail "$file is missing: build the Windows and the native tree first"
done

prefix="$root/$work/wineprefix"
wine=("$root/build/windows/wine-run" --prefix "$prefix")
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  "${wine[@]}" --stop || true
}
trap cleanup EXIT
if [[ -d "$prefix" ]]; then "${wine[@]}" --stop || true; fi
rm -rf "$work"
mkdir -p "$work"

timeout 180 "${wine[@]}" --start --headless </dev/null >"$work/wine-start.log" 2>&1 ||
  fail "the Wine prefix or its display did not start (see $work/wine-start.log)"
DISPLAY=$("${wine[@]}" --show-display)
export DISPLAY

# A program that receives the page, so that no browser's message box stands
# in the picture.
drive_c="$prefix/drive_c"
register_recording_browser "$drive_c" "$recorder" || fail "regedit failed"

folder="$drive_c/Tintframe"
mkdir -p "$folder/images"
cp "$program" "$folder/"
# The report open from the start, where it first stands: beside the main window.
printf '[Settings]\r\nIEPath=\r\nNNPath=\r\nTopMost=0\r\nSaveHTML=0\r\nRerativePath=0\r\nOpenWay=0\r\nLegibility=1\r\n' >"$folder/tintframe.ini"
# A stand-in photograph: a fractal of every lightness, the same every run.
photo="$folder/images/photo.bmp"
convert -seed 7 -size 480x360 plasma:fractal -blur 0x1 -type TrueColor "BMP3:$photo"

(cd "$folder" && exec env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "${wine[@]}" tintframe.exe) \
  </dev/null >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_window 60 "$program_pid" '^Orvenna Tintframe$') || fail "the main window did not appear"
report=$(wait_window 30 "$program_pid" '^読みやすさ$') || fail "the report did not open"
"$xdnd_drag" --timeout 20 --window "$window" "$photo" || fail "the drag did not go through"
wait_until 20 test -f "$drive_c/Browser/received.txt" || fail "no page was made"
# The count of a small picture is done in a moment; the picture must settle.
sleep 2
# The white text's row chosen, so its map shows where it fails.
xdotool mousemove --window "$report" 150 160 click 1
sleep 1
photograph_painted "$report" "$work/report.png" || fail "the report did not settle"

# Both windows, cut from the screen.
read -r left top right bottom < <(for id in "$window" "$report"; do
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, x + w, y + h }'
done | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
  { if ($1 < l) l = $1; if ($2 < t) t = $2; if ($3 > r) r = $3; if ($4 > b) b = $4 }
  END { print l, t, r, b }')
import -window root -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$out" ||
  fail "the screen could not be photographed"
echo "screenshots: $out"
