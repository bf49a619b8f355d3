#!/usr/bin/env bash
# The release archive, checked as a user meets it. scripts/package.sh packs it
# twice from this commit, from two build trees that each built the program on
# their own (the Windows tree, which the tests ran, and a release tree with
# nothing but the program): the bytes must be the same, and the checksum file
# must check. The archive must hold one
# folder with the program, readme.txt and LICENSE.txt at the commit's time;
# readme.txt must read as Shift-JIS with CR LF, in short lines, in its
# sections, naming the version of the program's version record and of its
# about box. Then, as a Windows user would: unpacked into a folder named with
# Japanese letters and a space in a Wine prefix, started from there in
# ja_JP.UTF-8 (code page 932), an image dragged onto its window, closed
# through ファイル → 終了: test.htm and tintframe.ini appear beside it, the
# browser is handed that page, and nothing else in the prefix changes.
# Needs the Windows tree (the stand-in browser) and the native tree (the drag
# source) built. Prints each check and a closing line with their count, or
# FAIL with the check that failed; exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

recorder=build/windows/tests/windows/record_command_line.exe
xdnd_drag=build/native/tests/e2e/xdnd_drag
work=build/package
first_tree=build/windows
second_tree=build/release

drive_report_dir=$work
source scripts/lib/drive.sh

started=$SECONDS
checks=0
say() { printf 'package: [%3ds] %s\n' $((SECONDS - started)) "$*"; }
ok() {
  checks=$((checks + 1))
  say "ok: $*"
}
fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}

[[ -f "$recorder" ]] || fail "$recorder is missing: build the Windows tree first (scripts/build.sh windows)"
[[ -x "$xdnd_drag" ]] || fail "$xdnd_drag is missing: build the native tree first (scripts/build.sh native)"

program_pid=""
wine=()
cleanup() {
  local status=$?
  trap - EXIT
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  if ((${#wine[@]} > 0)); then "${wine[@]}" --stop || true; fi
  if [[ $status -eq 0 ]]; then
    echo "package: PASS, ${checks} checks in $((SECONDS - started)) s"
  else
    echo "package: FAIL after ${checks} checks in $((SECONDS - started)) s" >&2
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

rm -rf "$work/first" "$work/second" "$work/area"
mkdir -p "$work"

# --- the archive, twice ----------------------------------------------------------

say "packing in $first_tree and in $second_tree"
for run in first second; do
  tree=(--built-tree "$first_tree")
  [[ $run == first ]] || tree=(--tree "$second_tree")
  scripts/package.sh "${tree[@]}" --out "$work/$run" >"$work/$run.log" 2>&1 ||
    fail "scripts/package.sh ${tree[*]} failed:$(printf '\n'; tail -n 20 "$work/$run.log")"
done
mapfile -t archives < <(cd "$work/first" && ls)
[[ "${archives[*]}" =~ ^tintframe-([0-9]+\.[0-9]+\.[0-9]+)\.zip\ tintframe-[0-9.]+\.zip\.sha256$ &&
  "${archives[1]}" == "${archives[0]}.sha256" ]] ||
  fail "the output holds ${archives[*]}, not tintframe-<version>.zip and its .sha256"
version=${BASH_REMATCH[1]}
name=tintframe-$version
zip_file="$work/first/$name.zip"
ok "the archive is $name.zip beside $name.zip.sha256"

for file in "$name.zip" "$name.zip.sha256"; do
  cmp "$work/first/$file" "$work/second/$file" ||
    fail "$file differs between the two builds of the same commit"
done
ok "two builds of the same commit in two trees give the same bytes ($(stat -c %s "$zip_file") bytes)"

[[ "$(cat "$work/first/$name.zip.sha256")" =~ ^[0-9a-f]{64}\ \ $name\.zip$ ]] ||
  fail "the checksum file is not one sha256sum line for $name.zip: $(cat "$work/first/$name.zip.sha256")"
(cd "$work/first" && sha256sum --check --strict --quiet "$name.zip.sha256") ||
  fail "the checksum file does not check"
ok "the checksum file checks with sha256sum -c"

# Entries, in order: permissions, DOS time (UTC) and name.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct HEAD)}
time=$(TZ=UTC date -d "@$((epoch - epoch % 2))" +%Y%m%d.%H%M%S)
expected_entries="drwxr-xr-x $time $name/
-rwxr-xr-x $time $name/tintframe.exe
-rw-r--r-- $time $name/readme.txt
-rw-r--r-- $time $name/LICENSE.txt"
entries=$(TZ=UTC zipinfo -T "$zip_file" | awk 'NF == 8 { print $1, $7, $8 }')
[[ "$entries" == "$expected_entries" ]] ||
  fail "the archive's entries are:"$'\n'"$entries"$'\n'"not:"$'\n'"$expected_entries"
ok "one folder $name/ with tintframe.exe, readme.txt and LICENSE.txt, fixed permissions, at the commit's time"

# --- unpacked as a user unpacks it ---------------------------------------------------

prefix="$root/$work/wineprefix"
wine=("$root/$first_tree/wine-run" --prefix "$prefix")
japanese=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
drive_c="$prefix/drive_c"
# A run ended by force may have left its server and display behind.
if [[ -d "$prefix" ]]; then "${wine[@]}" --stop || true; fi
say "starting the Wine prefix $prefix"
timeout 180 "${wine[@]}" --start --headless </dev/null >"$work/wine-start.log" 2>&1 ||
  fail "the Wine prefix or its display did not start (see $work/wine-start.log)"
DISPLAY=$("${wine[@]}" --show-display)
export DISPLAY

# The stand-in browser as the opener of .htm pages; an image in a folder of
# its own.
rm -rf "$drive_c/Browser" "$drive_c/画像" "$drive_c/ツール フォルダ"
mkdir -p "$drive_c/画像"
register_recording_browser "$drive_c" "$recorder" || fail "regedit failed"
received="$drive_c/Browser/received-utf8.txt"
image="$drive_c/画像/tile.bmp"
convert -size 32x32 xc:#E04010 xc:#2050D0 +append -type TrueColor "BMP3:$image"

area="$drive_c/ツール フォルダ"
mkdir -p "$area"
unzip -q "$zip_file" -d "$area" || fail "unzip could not unpack $zip_file"
folder="$area/$name"
folder_windows="C:\\ツール フォルダ\\$name"
ok "unpacked into C:\\ツール フォルダ"

# --- what the user reads ---------------------------------------------------------

readme="$folder/readme.txt"
# CR LF only: every line ends with CR LF, and no CR stands anywhere else.
crlf_only() { # file
  local lines crs
  lines=$(tr -cd '\n' <"$1" | wc -c)
  crs=$(tr -cd '\r' <"$1" | wc -c)
  [[ -s "$1" && "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" == 0d0a ]] &&
    ((lines == crs)) && [[ $(LC_ALL=C grep -c $'\r$' "$1") -eq $lines ]]
}
crlf_only "$readme" || fail "readme.txt has line ends other than CR LF"
# Shift-JIS as both code page 932 and JIS X 0208 read it, the same text
# either way (no character on which they differ, such as the wave dash), and
# not UTF-8, so that Notepad cannot take it for UTF-8.
iconv -f CP932 -t UTF-8 "$readme" >"$work/readme.cp932.txt" 2>/dev/null ||
  fail "readme.txt does not decode as code page 932"
iconv -f SHIFT_JIS -t UTF-8 "$readme" >"$work/readme.sjis.txt" 2>/dev/null ||
  fail "readme.txt does not decode as Shift-JIS"
cmp -s "$work/readme.cp932.txt" "$work/readme.sjis.txt" ||
  fail "readme.txt reads differently as Shift-JIS and as code page 932"
if iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null 2>&1; then fail "readme.txt is valid UTF-8"; fi
ok "readme.txt is Shift-JIS (code page 932 reads it the same), not UTF-8, with CR LF only"

# A Shift-JIS byte is one column: a full-width character is two.
long=$(LC_ALL=C awk '{ sub(/\r$/, "") } length($0) > 76 || /\t/ { print FNR ": " $0 }' "$readme")
[[ -z "$long" ]] || fail "readme.txt has lines over 76 columns or with tabs:"$'\n'"$(iconv -f CP932 -t UTF-8 <<<"$long")"
ok "readme.txt's lines are at most 76 columns, without tabs"

text=$(tr -d '\r' <"$work/readme.cp932.txt")
at=0
for section in 概要 動作環境 インストール アンインストール 使い方 読みやすさ 設定ファイル \
  文字とファイル名 履歴 著作権とライセンス; do
  line=$(grep -nxF "■ $section" <<<"$text" | head -n 1 | cut -d: -f1)
  [[ -n "$line" ]] || fail "readme.txt has no section ■ $section"
  ((line > at)) || fail "readme.txt's section ■ $section is out of order"
  at=$line
done
ok "readme.txt has its ten sections in order"

# The program's version record, read from the file as Explorer does: the
# fixed part follows its signature FEEF04BD.
exe="$folder/tintframe.exe"
offset=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$exe" | head -n 1 | cut -d: -f1)
[[ -n "$offset" ]] || fail "tintframe.exe has no version record"
read -r _ _ file_ms file_ls _ < <(od -An -tu4 -j "$offset" -N 20 "$exe")
recorded="$((file_ms >> 16)).$((file_ms & 0xffff)).$((file_ls >> 16))"
[[ "$recorded" == "$version" && $((file_ls & 0xffff)) -eq 0 ]] ||
  fail "the version record says $recorded.$((file_ls & 0xffff)), the archive's name $version"
# The about box's label, made from the same numbers, is in the program.
label="For Windows Ver$((file_ms >> 16)).$((file_ms & 0xffff))$((file_ls >> 16))"
LC_ALL=C grep -qaF "$label" "$exe" || fail "tintframe.exe does not hold the about box's label $label"
# The readme names that version at its head, and no other.
[[ "$(sed -n 2p <<<"$text")" == *"Orvenna Tintframe  $label"* && "$(sed -n 3p <<<"$text")" == *"($name)"* ]] ||
  fail "readme.txt's head does not name $label and $name:"$'\n'"$(head -n 4 <<<"$text")"
others=$(grep -oE 'For Windows Ver[0-9.]+|tintframe-[0-9]+(\.[0-9]+)+' <<<"$text" | sort -u |
  grep -vxF -e "$label" -e "$name" || true)
[[ -z "$others" ]] || fail "readme.txt names other versions: $others"
ok "the version record ($recorded.0), the about box's label ($label) and readme.txt name one version"

tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - LICENSE || fail "LICENSE.txt is not the repository's LICENSE"
crlf_only "$folder/LICENSE.txt" || fail "LICENSE.txt has line ends other than CR LF"
if LC_ALL=C grep -qP '[^\x00-\x7f]' "$folder/LICENSE.txt"; then fail "LICENSE.txt is not ASCII"; fi
grep -q '^MIT License' LICENSE && grep -q '^Copyright (c) [0-9]\{4\} Orvenna Tintframe$' LICENSE ||
  fail "LICENSE is not the MIT licence held by Orvenna Tintframe"
ok "LICENSE.txt is the MIT licence of Orvenna Tintframe, ASCII with CR LF"

# --- the program, run from there ---------------------------------------------------

# Everything in the prefix but Wine's registry files and the display's
# state: files with size and time, folders by name.
listing() {
  (cd "$prefix" && find . -path ./dosdevices -prune -o \
    \( -name '*.reg' -o -name '.tintframe-*' -o -name '.update-timestamp' \) -prune -o \
    \( -type d -printf 'd %p\n' \) -o -printf '%y %s %T@ %p\n') | LC_ALL=C sort
}
listing >"$work/before.txt"

# Started as a shortcut with another working folder would start it: the
# files must still go beside the program.
(cd "$drive_c" && exec "${japanese[@]}" "${wine[@]}" "$folder_windows\\tintframe.exe") \
  </dev/null >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_window 60 "$program_pid" '^Orvenna Tintframe$') ||
  fail "the window \"Orvenna Tintframe\" did not appear (Wine's output: $work/program.log)"
photograph_painted "$window" "$work/window.png" || fail "the window did not finish painting"
ok "the program started from C:\\ツール フォルダ\\$name"

said=$("$xdnd_drag" --timeout 20 --window "$window" "$image" 2>&1) ||
  fail "the drag onto the window did not go through: $said"
if ! wait_until 20 test -f "$received"; then
  screen_report "the browser to receive the page"
  fail "no browser was started for the page"
fi
handed=$(sed -n 3p "$received")
[[ "$(sed -n 2p "$received")" == 1 && "$handed" == "$folder_windows\\test.htm" ]] ||
  fail "the browser was not handed $folder_windows\\test.htm as one argument: $(cat "$received")"
[[ -f "$folder/test.htm" ]] || fail "no test.htm beside the program"
# grep reads to the end: with -q it would stop at the match, and iconv, still
# writing, would die of SIGPIPE and fail the pipe.
iconv -f CP932 -t UTF-8 "$folder/test.htm" | grep -F 'BACKGROUND="C:\画像\tile.bmp"' >/dev/null ||
  fail "test.htm does not have the dropped image as its background"
ok "a dropped image gave test.htm beside the program, handed to the browser"

close_program "$program_pid" "$window" f x || fail "the program did not end after ファイル → 終了"
program_pid=""
ini="$folder/tintframe.ini"
[[ -f "$ini" ]] || fail "no tintframe.ini beside the program after ファイル → 終了"
expected_ini=$'[Settings]\r\nIEPath=\r\nNNPath=\r\nTopMost=1\r\nSaveHTML=0\r\nRerativePath=0\r\nOpenWay=0\r\n'
[[ "$(cat "$ini"; echo .)" == "$expected_ini." ]] ||
  fail "tintframe.ini is not the first run's settings:$(printf '\n'; cat -A "$ini")"
ok "ファイル → 終了 ended the program and wrote tintframe.ini beside it"

listing >"$work/after.txt"
changed=$(LC_ALL=C comm -3 "$work/before.txt" "$work/after.txt" | sed 's/^\t/+ /; t; s/^/- /')
expected_changes=$(printf '%s\n' "+ f %s %s ./drive_c/Browser/received-utf8.txt" \
  "+ f %s %s ./drive_c/Browser/received.txt" "+ f %s %s ./drive_c/ツール フォルダ/$name/test.htm" \
  "+ f %s %s ./drive_c/ツール フォルダ/$name/tintframe.ini")
# Sizes and times are whatever they are; the names and kinds must be these.
names=$(sed -E 's/^([+-]) ([a-z]) [0-9]+ [0-9.]+ /\1 \2 %s %s /' <<<"$changed" | LC_ALL=C sort)
[[ "$names" == "$(LC_ALL=C sort <<<"$expected_changes")" ]] ||
  fail "the run changed other files in the prefix than test.htm, tintframe.ini and the browser's record:"$'\n'"$changed"
ok "nothing else in the prefix changed (Wine's registry files aside)"
