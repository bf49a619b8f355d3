#!/usr/bin/env bash
# End to end: the real build/windows/tintframe.exe under Wine in ja_JP.UTF-8
# (code page 932), driven only by keys, menus and drags from the X desktop as
# a person drives it, on a
# private Xvfb display and in a Wine prefix of its own. A recording program
# stands in as the browser registered for .htm pages. The page the program
# writes must be, byte for byte, the page the core makes for the same image
# (build/native/tests/e2e/expected_page), and is then opened in headless
# Chromium, whose screenshot must show the test tile behind the text. Last,
# ライブ表示: another copy of the recording program opens http: addresses,
# and tests/e2e/live_browser.mjs opens what it records in headless Chromium,
# whose one tab must follow drops, F5 and typing, and the report must
# measure each text over the pixels where that tab lays it out.
# Prints PASS or FAIL with the step that failed; exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

program=build/windows/tintframe.exe
recorder=build/windows/tests/windows/record_command_line.exe
window_stack=build/windows/tests/windows/window_stack.exe
wine_run=build/windows/wine-run
expected_page=build/native/tests/e2e/expected_page
xdnd_drag=build/native/tests/e2e/xdnd_drag
work=build/e2e
shot=build/screenshots/page-in-chromium.png

# Waits that give up leave their screenshots with the run's other files.
drive_report_dir=$work
source scripts/lib/drive.sh

started=$SECONDS
step="setup"
say() { printf 'e2e: [%3ds] %s\n' $((SECONDS - started)) "$*"; }
begin() {
  step=$1
  say "$step"
}
fail() {
  echo "e2e: FAIL in step \"${step}\": $*" >&2
  [[ -f "$work/program.log" ]] && echo "e2e: (Wine's output: $work/program.log)" >&2
  exit 1
}

for file in "$program" "$recorder" "$window_stack" "$wine_run"; do
  [[ -f "$file" ]] || fail "$file is missing: build the Windows tree first (scripts/build.sh windows)"
done
for file in "$expected_page" "$xdnd_drag"; do
  [[ -x "$file" ]] || fail "$file is missing: build the native tree first (scripts/build.sh native)"
done
[[ -d tests/differential/node_modules/playwright-core ]] ||
  fail "playwright-core is missing: run scripts/install-deps.sh"

# --- a display, a prefix and a program folder of our own -------------------

program_pid=""
live_browser_pid=""
prefix="$root/$work/wineprefix"
wine=("$root/$wine_run" --prefix "$prefix")
japanese=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)

cleanup() {
  local status=$?
  trap - EXIT
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  if [[ -n "$live_browser_pid" ]] && kill -0 "$live_browser_pid" 2>/dev/null; then
    kill "$live_browser_pid" 2>/dev/null || true
  fi
  "${wine[@]}" --stop || true
  writable_again
  if [[ $status -eq 0 ]]; then
    echo "e2e: PASS in $((SECONDS - started)) s"
  else
    echo "e2e: FAIL after $((SECONDS - started)) s" >&2
  fi
  exit "$status"
}
trap cleanup EXIT

# A folder that refuses new files even to root, as a read-only folder does
# for an ordinary user: the immutable attribute for root, else no write access.
read_only_folder=""
make_read_only() { # folder
  read_only_folder=$1
  if [[ $(id -u) -eq 0 ]]; then chattr +i "$1"; else chmod a-w "$1"; fi
}
writable_again() {
  [[ -n "$read_only_folder" && -d "$read_only_folder" ]] || return 0
  if [[ $(id -u) -eq 0 ]]; then chattr -i "$read_only_folder"; else chmod u+w "$read_only_folder"; fi
}
trap 'exit 143' TERM
trap 'exit 130' INT

# A run ended by force may have left its read-only folder and its display behind.
if [[ -d "$work" && $(id -u) -eq 0 ]]; then chattr -R -i "$work" 2>/dev/null || true; fi
if [[ -d "$prefix" ]]; then "${wine[@]}" --stop || true; fi
rm -rf "$work"
mkdir -p "$work" build/screenshots

begin "start a private Xvfb display and a fresh Wine prefix"
timeout 180 "${wine[@]}" --start --headless </dev/null >"$work/wine-start.log" 2>&1 ||
  fail "the Wine prefix or its display did not start (see $work/wine-start.log)"
DISPLAY=$("${wine[@]}" --show-display)
export DISPLAY
# A key that types 表, as a Japanese keyboard with its input method has one.
# Without it xdotool binds a spare key for the moment of the press only, and
# a busy Wine may read the press after the binding is gone. The lowest spare
# key code: Wine reads no characters from the highest ones.
spare_key=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 && !key { key = $2 } END { print key }')
[[ -n "$spare_key" ]] || fail "no spare key code on the display's keyboard"
xmodmap -e "keycode $spare_key = U8868" || fail "xmodmap could not give 表 a key"

# The recording program as the opener of .htm pages; Wine's Notepad, an
# ordinary window of another program, at 700,600 and 400 x 300: clear of the
# main window and of the report beside it.
drive_c="$prefix/drive_c"
# For ライブ表示, a copy of it in C:\Opener opens http: addresses: what it
# records, the stand-in browser opens in headless Chromium.
register_recording_browser "$drive_c" "$recorder" '
[-HKEY_CLASSES_ROOT\http\shell\open\ddeexec]
[HKEY_CLASSES_ROOT\http\shell\open\command]
@="\"C:\\Opener\\record_command_line.exe\" \"%1\""
[HKEY_CURRENT_USER\Software\Microsoft\Notepad]
"iWindowPosX"=dword:000002bc
"iWindowPosY"=dword:00000258
"iWindowPosDX"=dword:00000190
"iWindowPosDY"=dword:0000012c' || fail "regedit failed"

folder="$drive_c/Tintframe"
mkdir -p "$folder/images/表"
cp "$window_stack" "$drive_c/Browser/"
opener="$drive_c/Opener"
mkdir -p "$opener"
cp "$recorder" "$opener/"
cp "$program" "$folder/"
received="$drive_c/Browser/received.txt"

# A 64 x 64 tile of four coloured quadrants; the mirrored one serves a control.
quadrants=(E04010 10A040 2050D0 D0C020) # top left, top right, bottom left, bottom right
convert -size 32x32 "xc:#${quadrants[0]}" "xc:#${quadrants[1]}" +append \
  \( -size 32x32 "xc:#${quadrants[2]}" "xc:#${quadrants[3]}" +append \) -append \
  -type TrueColor "BMP3:$folder/images/tile.bmp"
cp "$folder/images/tile.bmp" "$folder/images/表/tile.bmp"
# é is not in code page 932, and # starts a fragment in a URL.
cafe="$folder/images/café #1.bmp"
cp "$folder/images/tile.bmp" "$cafe"
convert "$folder/images/tile.bmp" -flip -flop -type TrueColor "BMP3:$folder/images/mirrored.bmp"

# --- driving the window ---------------------------------------------------

window="" left=0 top=0

# Client area origin inside the window: the frame is as wide at the sides as
# at the bottom, and the client area is 431 x 213 at 96 dots per inch.
measure_window() {
  local WINDOW X Y WIDTH HEIGHT SCREEN geometry
  geometry=$(xdotool getwindowgeometry --shell "$window") || fail "the window's size could not be read"
  eval "$geometry"
  left=$(((WIDTH - 431) / 2))
  top=$((HEIGHT - left - 213))
}

# A check box's tick, read off the screen's pixels as a person reads it: dark
# pixels inside its 13 x 13 box, drawn at the control's left edge, centred in
# its 17-pixel height. A probe that cannot be made is an error, not a "clear".
box_ticked() { # x y of the control in the client area
  photograph "$window" "$work/window.png" || fail "the screen probe of the window failed"
  local dark
  dark=$(convert "$work/window.png" -crop "13x13+$((left + $1))+$((top + $2 + 2))" +repage \
    -shave 3x3 -colorspace Gray -format '%[fx:minima < 0.5]' info: 2>&1) ||
    fail "the screen probe could not be read: $dark"
  [[ "$dark" == [01] ]] || fail "the screen probe read \"$dark\", not 0 or 1"
  [[ "$dark" == 1 ]]
}

# Ticks or clears a box by its access key until it looks as wanted; each try
# waits long enough that a late key is seen before the next one is sent.
set_box() { # key x y want(1 ticked, 0 clear) name
  local want=$4 now
  for _ in 1 2 3 4; do
    activate "$window" || true
    xdotool key --clearmodifiers "alt+$1"
    for _ in $(seq 10); do
      sleep 0.2
      if box_ticked "$2" "$3"; then now=1; else now=0; fi
      [[ $now == "$want" ]] && return 0
    done
  done
  screen_report "$5 to read $want"
  fail "$5 did not change by its access key Alt+${1^^}"
}

# Chooses a menu item that opens a window of the program's and sets opened
# to that window. A browser that starts late may take the keyboard between
# the menu and its item: then the menu is chosen again.
opened=""
open_by_menu() { # menu-key item-key title-pattern what
  for _ in 1 2 3; do
    choose_menu_item "$program_pid" "$window" "$1" "$2" || fail "the menu did not open with Alt+${1^^}"
    opened=$(wait_until 5 find_window "$program_pid" "$3") && return 0
    xdotool key Escape Escape
  done
  screen_report "$4"
  fail "$4 did not appear"
}

# ファイル → 画像を開く, the name typed into Wine's open dialog, Enter.
choose_image() { # windows path
  local dialog
  open_by_menu f o '^開く$' "the open dialog (開く)"
  dialog=$opened
  # Keys go where the X input focus is: typed before the dialog has it, they
  # may be lost.
  if ! focus_window "$dialog"; then
    screen_report "the open dialog to take the keyboard"
    fail "the open dialog did not take the keyboard"
  fi
  "${japanese[@]}" xdotool type --delay 20 "$1"
  xdotool key Return
  wait_window_closed 10 "$dialog" "the open dialog" || fail "the open dialog stayed open after Enter"
}

# ヘルプ → バージョン情報; sets about to the box's window.
about=""
open_about_box() {
  open_by_menu h a '^バージョン情報$' "the about box (バージョン情報)"
  about=$opened
}

# The longest a page took from the dialog's Enter to the browser, so that the
# run can later wait as long for a browser that must not come.
handover_ms=0

# Waits until the page has gone to the registered browser.
# Given the dropped files: Wine has once failed to start the registered
# stand-in browser after many good starts (the program said so in its message
# box, as it should). When no browser comes and a box is up, the box is
# answered and the drop made once more; a drop that fails for a reason of the
# program's fails again.
wait_handover() { # [dropped unix paths]
  local from took
  from=$(drive_now_ms)
  if ! wait_until 20 test -f "$received"; then
    screen_report "the browser to receive the page"
    if (($# == 0)) || ! answer_box "$program_pid" '^Orvenna Tintframe$' Return "$window"; then
      fail "no browser was started for the page (nothing in $received)"
    fi
    say "no browser came, and the program said so in a message box: the drop once more"
    rm -f "$received"
    drag_files "$@"
    from=$(drive_now_ms)
    if ! wait_until 20 test -f "$received"; then
      screen_report "the browser to receive the page, the drop made again"
      fail "no browser was started for the page, twice (nothing in $received)"
    fi
  fi
  took=$(($(drive_now_ms) - from))
  if ((took > handover_ms)); then handover_ms=$took; fi
}

# Chooses an image and waits until the page has gone to the registered browser.
open_image() { # windows path
  rm -f "$received"
  choose_image "$1"
  wait_handover
}

# Drags files from the X desktop onto the middle of the window (the editor),
# as from a file manager; returns once the window has taken the drop and
# said it is done with it.
drag_files() { # unix paths...
  local said
  if ! said=$("$xdnd_drag" --timeout 20 --window "$window" "$@" 2>&1); then
    screen_report "the window to take the drag"
    fail "the drag onto the window did not go through: $said"
  fi
}

# The editor's whole text as it is now, read from the window by WM_GETTEXT.
editor_text() {
  timeout 30 "${japanese[@]}" "${wine[@]}" 'C:\Browser\window_stack.exe' --editor 'Orvenna Tintframe' \
    </dev/null 2>/dev/null
}
editor_ends_with() { # text
  [[ "$(editor_text)" == *"$1" ]]
}
# Keys typed into the editor reach its queue as input, which Windows hands out
# only after posted messages such as a drop's: before a drop, wait until the
# editor holds what was typed.
wait_typed() { # text
  wait_until 20 editor_ends_with "$1" ||
    fail "the editor did not come to end with the typed text $1; it ends with: $(editor_text | tail -c 200)"
}

# Drags files onto the window and waits until the page has gone to the browser.
drop_files() { # unix paths...
  rm -f "$received"
  drag_files "$@"
  wait_handover "$@"
}

# Long enough for a page and a browser that should not come to show: the
# longest hand-over seen so far, twice over.
wait_for_nothing() {
  local ms=$((2 * handover_ms > 2000 ? 2 * handover_ms : 2000))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
}

# Nothing came of a drop: no test.htm (removed before it), no browser, and
# no window of the program's besides the ones given.
nothing_came() { # when, ids of the windows that may be shown
  [[ ! -e "$folder/test.htm" ]] || fail "a page was written $1"
  [[ ! -e "$received" && ! -e "$received.part" ]] || fail "a browser was started $1"
  local id others=()
  for id in $(xdotool search --all --onlyvisible --pid "$program_pid" --name '' 2>/dev/null); do
    [[ " ${*:2} " == *" $id "* ]] || others+=("$id \"$(xdotool getwindowname "$id" 2>/dev/null)\"")
  done
  if ((${#others[@]} > 0)); then
    screen_report "no other window $1"
    fail "a window came up $1: ${others[*]}"
  fi
}

# A click at a point of the client area, as far from the last click as
# activate keeps its clicks.
click_client() { # x y
  local WINDOW X Y WIDTH HEIGHT SCREEN geometry pause
  geometry=$(xdotool getwindowgeometry --shell "$window") || fail "the window's place could not be read"
  eval "$geometry"
  pause=$(($(drive_now_ms) - drive_last_click))
  if ((pause < 700)); then sleep "0.$(printf '%03d' $((700 - pause)))"; fi
  xdotool mousemove $((X + left + $1)) $((Y + top + $2)) click 1
  drive_last_click=$(drive_now_ms)
}

# Starts the program from its own folder, as the desktop starts it, and
# waits for the window of that very process.
start_program() { # folder
  (cd "$1" && exec "${japanese[@]}" "${wine[@]}" tintframe.exe) </dev/null >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(wait_window 60 "$program_pid" '^Orvenna Tintframe$') ||
    fail "the window \"Orvenna Tintframe\" did not appear"
  photograph_painted "$window" "$work/window.png" || fail "the window did not finish painting"
  measure_window
}

# Closes the program through ファイル → 終了 and waits for it to end; with a
# window title, answers the message box of that title with Enter.
close_program_by_menu() { # [message box title]
  local box=()
  [[ -z "${1:-}" ]] || box=("$1" Return)
  close_program "$program_pid" "$window" f x "${box[@]}" ||
    fail "the program did not end after ファイル → 終了"
  program_pid=""
}

# Headless Chromium's picture of a page, 960 x 640.
photograph_page() { # page png
  local profile="$work/chromium-$RANDOM"
  mkdir -p "$profile"
  local url="file://$(realpath "$1" | sed 's/ /%20/g')"
  HOME="$profile" timeout -k 5 60 chromium --headless --no-sandbox --disable-gpu --disable-quic \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --force-color-profile=srgb --hide-scrollbars --user-data-dir="$profile" \
    --screenshot="$root/$2" --window-size=960,640 "$url" </dev/null >"$work/chromium.log" 2>&1 ||
    fail "Chromium did not photograph $1 (see $work/chromium.log)"
  rm -rf "$profile"
  [[ -s "$2" ]] || fail "Chromium wrote no screenshot of $1"
}

# --- the program ---------------------------------------------------------------

begin "1. start the program from a folder of its own"
start_program "$folder"

begin "2. read the first-run options; change two by their access keys"
# Chk_TopMost 308,22; Chk_SaveHTML 4,40; Chk_Rerative 212,40.
box_ticked 308 22 || fail "常に手前に表示 is not ticked on the first run"
! box_ticked 4 40 || fail "作成したHTMLファイルを保存 is ticked on the first run"
! box_ticked 212 40 || fail "画像ファイルを相対パスに変換 is ticked on the first run"
set_box r 212 40 1 "画像ファイルを相対パスに変換(&R)"
set_box t 308 22 0 "常に手前に表示(&T)"

check_handover() {
  local lines
  mapfile -t lines < <(tr -d '\r' <"$received")
  [[ "${lines[2]:-}" == 'C:\Tintframe\test.htm' && "${lines[1]:-}" == 1 ]] ||
    fail "the browser was not handed C:\\Tintframe\\test.htm; it received: $(cat "$received")"
}

# What has been typed after the editor's first text.
typed=""

# The page must be the one the core makes for the reference over the
# editor's text, whole: every byte, every CR LF, nothing before or after.
check_page() { # expected reference, as bytes
  local page="$folder/test.htm" expected="$work/expected.htm" differ byte line
  [[ -f "$page" ]] || fail "no test.htm in the program folder"
  "$expected_page" "$1" "$typed" >"$expected" || fail "$expected_page could not make the expected page"
  differ=$(cmp "$page" "$expected" 2>&1) && return 0
  # "... differ: byte 2160, line 12": show both lines around that byte.
  read -r byte line < <(sed -n 's/.*byte \([0-9]*\), line \([0-9]*\).*/\1 \2/p' <<<"$differ") || true
  if [[ -n "${line:-}" ]]; then
    local column=$((byte - $(head -n $((line - 1)) "$page" | wc -c)))
    local from=$((column > 40 ? column - 40 : 1))
    differ+=$'\n'"  test.htm line $line from byte $from: $(LC_ALL=C sed -n "${line}p" "$page" | cut -b "$from-$((from + 80))" | cat -v)"
    differ+=$'\n'"  expected line $line from byte $from: $(LC_ALL=C sed -n "${line}p" "$expected" | cut -b "$from-$((from + 80))" | cat -v)"
  fi
  fail "test.htm is not the page the core makes for $(printf '%s' "$1" | cat -v): $differ"
}

begin "3. Esc in the editor keeps the window and the text typed around it"
# Memo1 is at 4,78, 423 x 132: a click inside puts the keyboard there. The
# window is still active: no browser has taken the focus yet.
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard after a click in the editor"
xdotool key ctrl+End
xdotool type --delay 20 "<P>Typed, then Esc"
xdotool key Escape
xdotool type --delay 20 ", typed on.</P>"
typed="<P>Typed, then Esc, typed on.</P>"
if wait_until 1 window_gone "$window"; then fail "the window closed on Esc in the editor"; fi
# The next page holds the text: the menu keys come after the typed ones.

begin "4. ファイル → 画像を開く: an image in a folder named 表 (second byte 0x5C)"
open_image 'C:\Tintframe\images\表\tile.bmp'

begin "5. the registered browser received the page"
check_handover

begin "6. test.htm is the page for the Shift-JIS relative reference"
check_page $'images/\x95\x5c/tile.bmp'
cp "$folder/test.htm" "$work/test-shift-jis.htm"

# Chromium guesses windows-1252 for a page without a character set and
# so cannot follow a Shift-JIS reference: the browser check gets ASCII names.
begin "7. ファイル → 画像を開く: the same image by an ASCII name, same checks"
open_image 'C:\Tintframe\images\tile.bmp'
check_handover
check_page 'images/tile.bmp'

begin "8. a drag from the X desktop: an image named with é and #"
drop_files "$cafe"
check_handover
check_page 'images/caf%C3%A9 %231.bmp'
cp "$folder/test.htm" "$folder/cafe-page.htm"

begin "9. a drag of two files: the first counts"
drop_files "$folder/images/表/tile.bmp" "$folder/images/mirrored.bmp"
check_handover
check_page $'images/\x95\x5c/tile.bmp'

begin "10. a drag while the about box is open starts nothing, then or later"
rm -f "$received" "$folder/test.htm"
open_about_box
drag_files "$folder/images/tile.bmp"
wait_for_nothing
nothing_came "for a drop while the about box was open" "$window" "$about"
answer_box "$program_pid" '^バージョン情報$' Return || fail "the about box did not close with Enter"
wait_for_nothing
nothing_came "after the about box closed" "$window"

begin "11. a dragged folder: a message, and no page"
rm -f "$received" "$folder/test.htm"
drag_files "$folder/images/表"
answer_box "$program_pid" '^Orvenna Tintframe$' Return "$window" ||
  fail "no message box for the folder, or it did not close with Enter"
wait_for_nothing
nothing_came "for a folder" "$window"

begin "12. saving over a page: the system asks, No keeps the file and the dialog"
set_box s 4 40 1 "作成したHTMLファイルを保存(&S)"
mine="$folder/mine.htm"
cp "$work/test-shift-jis.htm" "$mine"
rm -f "$received" "$folder/test.htm"
choose_image 'C:\Tintframe\images\tile.bmp'
save=$(wait_window 10 "$program_pid" '^名前を付けて保存$') || fail "the save dialog (名前を付けて保存) did not appear"
if ! focus_window "$save"; then
  screen_report "the save dialog to take the keyboard"
  fail "the save dialog did not take the keyboard"
fi
xdotool type --delay 20 'C:\Tintframe\mine.htm'
xdotool key Return
# Wine titles the system's prompt エラー; it comes while the dialog is open.
wait_window 10 "$program_pid" '^エラー$' >/dev/null || fail "no prompt before mine.htm was replaced"
window_shown "$save" || fail "the save dialog closed before its prompt was answered"
answer_box "$program_pid" '^エラー$' alt+n || fail "the prompt did not close with Alt+N"
if wait_until 1 window_gone "$save"; then fail "the save dialog closed when the prompt was answered No"; fi
cmp -s "$mine" "$work/test-shift-jis.htm" || fail "mine.htm changed although the prompt was answered No"
nothing_came "while the save dialog was still open" "$window" "$save"
# Cancelled, the dialog leaves the page to test.htm.
focus_window "$save" || fail "the save dialog did not take the keyboard back"
xdotool key Escape
wait_window_closed 10 "$save" "the save dialog" || fail "the save dialog stayed open after Esc"
wait_handover
check_handover
check_page 'images/tile.bmp'
cmp -s "$mine" "$work/test-shift-jis.htm" || fail "mine.htm changed after the save dialog was cancelled"
# The page over the tile, for the browser's check below.
cp "$folder/test.htm" "$folder/tile-page.htm"
set_box s 4 40 0 "作成したHTMLファイルを保存(&S)"

# The clipboard as Wine offers it to X, as text with LF line ends.
clipboard_text() {
  timeout 5 xclip -selection clipboard -o -target UTF8_STRING 2>/dev/null | tr -d '\r'
}

# Ctrl+C in the report until the clipboard holds the table with the line
# given; sets table to it. The clipboard is emptied first, so a table copied
# before cannot pass for this one.
table=""
copy_report() { # line expected in the table
  copy_report_when "with \"$1\"" clipboard_has "$1"
}
# The report's first six columns are those it has always had; the copy is
# looked for by them.
clipboard_has() { # line copied-text
  grep -qxF -- "$(cut -f 1-6 <<<"$1")" < <(cut -f 1-6 <<<"$2")
}

# The same until the command, given the copied text as its last argument,
# is content: a count under way copies no rows, so Ctrl+C is pressed again
# for a while.
copy_report_when() { # what command...
  local try
  for try in $(seq 20); do
    printf '' | timeout 5 xclip -selection clipboard -i || fail "xclip could not empty the clipboard"
    # A click on its title, as a person gives it the keys: the X focus
    # alone was seen to leave no window of Wine's active after F5.
    activate "$report" || true
    xdotool key --clearmodifiers ctrl+c
    if wait_until 5 clipboard_filled; then
      table=$(clipboard_text)
      "${@:2}" "$table" && return 0
    fi
    sleep 0.5
  done
  table=$(clipboard_text)
  screen_report "the report's table on the clipboard"
  fail "Ctrl+C in the report did not copy a table $1; the clipboard held: $table"
}
clipboard_filled() {
  [[ -n "$(clipboard_text)" ]]
}

# The report's line for a colour of body text over the image, checked from
# its start: colour, lowest and highest ratio, shares of 4.5:1 and 3:1,
# verdict, 画像 and 本文; the place in the HTML after them is the reader's.
check_report_line() { # table colour low high share45 share3 verdict
  local want
  want=$(printf '%s\t' "${@:2}" 画像 本文)
  # grep -q stops reading at the first match: fed by a process substitution,
  # not a pipe whose writers would then fail under pipefail.
  grep -qxF -- "$want" < <(cut -f 1-8 <<<"$1" | sed 's/$/\t/') ||
    fail "the report has no line starting \"$want\"; it copied:"$'\n'"$1"
}

report_header=$'色\t最低コントラスト比\t最高コントラスト比\t4.5:1以上の割合(%)\t3:1以上の割合(%)\t判定\t背景\t大きさ\t箇所\t提案色\t下地'

# The line of the table copied last that starts with these cells, tabs
# between them; empty when there is none.
report_line() { # cells...
  local start
  start=$(printf '%s\t' "$@")
  grep -m 1 -F -- "$start" < <(grep -- "^${1}"$'\t' <<<"$table") || true
}

begin "13. a half-black, half-white image dropped; 表示 → 読みやすさ; Ctrl+C copies the table"
half="$folder/images/half.bmp"
convert -size 32x32 xc:black -size 32x32 xc:white +append -type TrueColor "BMP3:$half"
drop_files "$half"
check_handover
open_by_menu v l '^読みやすさ$' "the report window (読みやすさ) from 表示 → 読みやすさ"
report=$opened
photograph_painted "$report" "$work/report.png" || fail "the report window did not finish painting"
copy_report "$report_header"
[[ "$(head -n 1 <<<"$table")" == "$report_header" ]] ||
  fail "the copied table does not start with its column titles; it copied:"$'\n'"$table"
# Black text sits on black for half of the image and on white for the other
# half, white text the other way round: neither reaches 3:1 over half of it.
check_report_line "$table" '#FFFFFF' 1.00 21.00 50.0 50.0 読めない
check_report_line "$table" '#000000' 1.00 21.00 50.0 50.0 読めない

# --- always on top, with the report open --------------------------------------

# How Windows stacks the shown windows, top first: "T title" for a topmost
# window, "- title" for an ordinary one.
windows_stack() {
  timeout 30 "${wine[@]}" 'C:\Browser\window_stack.exe' </dev/null 2>/dev/null | tr -d '\r'
}
# How X stacks the top-level windows, top first, as decimal ids: xwininfo
# lists the root's children from the top. Without a window manager Wine's
# windows carry no _NET_WM_STATE; their stacking order is what Wine gives them.
x_stack() {
  xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' |
    while read -r hex; do echo $((hex)); done
}
# 1-based place of a line in a list, 0 when it is not there.
place_in() { # list line
  local at
  at=$(grep -nxF -- "$2" <<<"$1" | head -n 1 | cut -d: -f1)
  echo "${at:-0}"
}
notepad="" notepad_title=""

# Whether Windows stacks the windows as they should be with the box ticked
# (1) or cleared (0): both topmost, above Notepad, or neither; the report
# above the main window. Sets stack to what it read.
stack=""
stacked_as() { # 1 ticked, 0 cleared
  local flag main report other
  flag=$([[ $1 == 1 ]] && echo T || echo -)
  stack=$(windows_stack)
  main=$(place_in "$stack" "$flag Orvenna Tintframe")
  report=$(place_in "$stack" "$flag 読みやすさ")
  other=$(place_in "$stack" "- $notepad_title")
  ((main > 0 && report > 0 && other > 0 && report < main)) || return 1
  [[ $1 == 0 ]] || ((other > main))
}

# With Notepad the active window: ticked, the main window and the report are
# topmost and stand above it; cleared, neither is topmost; the report stands
# above the main window either way. (Without a window manager Wine's X side
# puts a clicked or activated window on top whatever Windows holds, and
# Windows does not raise another program's window for a click: the styles
# and the order of the program's own two windows are what tell.)
check_on_top() { # 1 ticked, 0 cleared; when
  activate "$notepad" || fail "Notepad did not become the active window ($2)"
  # Notepad's process takes the click in its own time.
  wait_until 5 stacked_as "$1" || fail "$2: Windows stacks the windows so, top first:"$'\n'"$stack"
  say "$2: Windows, top first: $(tr '\n' '|' <<<"$stack")"
}

begin "14. 常に手前に表示 ticked and cleared with the report open, beside another program's window"
report_window=$report
(exec "${japanese[@]}" "${wine[@]}" notepad) </dev/null >"$work/notepad.log" 2>&1 &
# Wine starts Notepad as a process of its own: found by its title alone.
notepad_shown() {
  xdotool search --onlyvisible --name '^\(無題\) - メモ帳$|^Untitled - Notepad$' 2>/dev/null | head -n 1 | grep .
}
notepad=$(wait_until 60 notepad_shown) || {
  screen_report "Wine's Notepad"
  fail "Wine's Notepad did not appear"
}
notepad_title=$(xdotool getwindowname "$notepad")
for ticked in 1 0 1 0; do
  set_box t 308 22 "$ticked" "常に手前に表示(&T)"
  # Right after the box, before another window is active: the two at the
  # top of X's stacking, the report first.
  xs=$(x_stack)
  [[ "$(head -n 2 <<<"$xs" | tr '\n' ' ')" == "$report_window $window " ]] ||
    fail "after 常に手前に表示 the report and the main window are not the top of X's stacking: $(head -n 4 <<<"$xs" | tr '\n' ' ')"
  check_on_top "$ticked" "$([[ $ticked == 1 ]] && echo ticked || echo cleared)"
  xs=$(x_stack)
  x_main=$(place_in "$xs" "$window")
  x_report=$(place_in "$xs" "$report_window")
  ((x_main > 0 && x_report > 0 && x_report < x_main)) ||
    fail "with Notepad active, on the X side the report is not above the main window: $(head -n 4 <<<"$xs" | tr '\n' ' ')"
done

begin "15. the image changes on disk; F5 in the main window makes the page and the report again"
convert -size 16x32 xc:black -size 48x32 xc:white +append -type TrueColor "BMP3:$half"
rm -f "$received"
activate "$window" || fail "the main window did not take the keyboard back from the report"
xdotool key --clearmodifiers F5
wait_handover
check_handover
copy_report $'#000000\t1.00\t21.00\t75.0\t75.0\t部分的'
check_report_line "$table" '#FFFFFF' 1.00 21.00 25.0 25.0 読めない
check_report_line "$table" '#000000' 1.00 21.00 75.0 75.0 部分的

# The report against what Chromium shows for the picture: the page the drop
# made is photographed, and the rows for black and white body text over the
# image must be those that the photograph's pixels give, in a part of the
# page where no text stands (whole tiles of the picture, from the page's top
# left corner). Ratios may differ by the last hundredth, which the report
# rounds down.
rows_agree() { # expected-rows copied-table
  awk -F '\t' '
    NR == FNR { want[$1] = $0; next }
    ($1 in want) && $7 == "画像" && $8 == "本文" {
      split(want[$1], w, "\t")
      d1 = $2 - w[2]; d2 = $3 - w[3]
      if (d1 <= 0.01 && d1 >= -0.01 && d2 <= 0.01 && d2 >= -0.01 && $4 == w[4] && $5 == w[5] && $6 == w[6])
        delete want[$1]
    }
    END { for (colour in want) exit 1 }
  ' <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

check_report_over_photograph() { # name crop picture
  local page="$folder/$1-page.htm" photo="build/screenshots/$1-in-chromium.png" expected
  drop_files "$3"
  check_handover
  cp "$folder/test.htm" "$page"
  photograph_page "$page" "$photo"
  expected=$(convert "$photo" -crop "$2" +repage -alpha off -format %c histogram:info:- |
    awk -v colours="000000 FFFFFF" -f tests/e2e/photo_rows.awk) ||
    fail "the pixels of $photo could not be read"
  copy_report_when "that agrees with $photo, whose pixels give:"$'\n'"$expected" rows_agree "$expected"
  say "$1: the report agrees with Chromium's photograph: $(tr '\t\n' ' ;' <<<"$expected")"
}

begin "16. an icon of a 16-pixel navy and a 48-pixel yellow entry: the report measures the yellow one"
convert -size 16x16 xc:navy -size 48x48 xc:yellow "$folder/images/icon.ico"
check_report_over_photograph icon 240x576+672+0 "$folder/images/icon.ico"

begin "17. a GIF whose 100 x 100 screen holds a 50 x 50 black frame at +25+25: the whole screen counts"
convert -size 50x50 xc:black -page 100x100+25+25 "$folder/images/canvas.gif"
check_report_over_photograph gif-canvas 200x600+700+0 "$folder/images/canvas.gif"

begin "18. <BODY BGCOLOR> in the editor: a PNG, half clear and half black at alpha 128, over the page colour"
convert -size 32x64 xc:none -size 32x64 'xc:#00000080' +append "PNG32:$folder/images/clear.png"
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard for the editor"
xdotool key ctrl+End
xdotool type --delay 20 '<BODY BGCOLOR="#336699">'
typed+='<BODY BGCOLOR="#336699">'
wait_typed '<BODY BGCOLOR="#336699">'
check_report_over_photograph bgcolor 192x576+704+0 "$folder/images/clear.png"

begin "18b. a phone photo, stored 120 x 40 with Exif Orientation 6: the report says 40 x 120, as Chromium shows it"
phone="$folder/images/phone.jpg"
convert -size 60x40 xc:black -size 60x40 xc:white +append -quality 95 "$work/stored.jpg"
# The Exif segment a camera writes first: IFD0 holds Orientation (0x0112) = 6.
{
  head -c 2 "$work/stored.jpg"
  printf '\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00'
  printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 "$work/stored.jpg"
} >"$phone"
# Whole tiles of the turned picture, 40 wide and 120 high.
check_report_over_photograph phone 200x480+680+0 "$phone"
report_texts=$(timeout 30 "${japanese[@]}" "${wine[@]}" 'C:\Browser\window_stack.exe' --texts 読みやすさ \
  </dev/null 2>/dev/null | tr -d '\r')
grep -qxF '40 × 120 ピクセル' <<<"$report_texts" ||
  fail "the report should give the phone photo's size as shown, 40 × 120; its labels say:"$'\n'"$report_texts"
say "the phone photo: the report says 40 × 120 ピクセル"

begin "19. a grey that fails over a photograph; its suggested backing typed in; F5; now it reads"
photo="$folder/images/photo.bmp"
# A stand-in photograph: a fractal of every lightness, the same every run.
convert -seed 23 -size 240x180 plasma:fractal -blur 0x1 -type TrueColor "BMP3:$photo"
grey_text='grey on the photograph'
activate "$window" || fail "the main window did not take the keyboard back from the report"
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard after a click in the editor"
xdotool key ctrl+End Return
xdotool type --delay 20 "<P STYLE=\"color:#8A8A8A\">$grey_text</P>"
typed+=$'\r\n'"<P STYLE=\"color:#8A8A8A\">$grey_text</P>"
wait_typed "<P STYLE=\"color:#8A8A8A\">$grey_text</P>"
drop_files "$photo"
check_handover
check_page 'images/photo.bmp'
# Ctrl+C in the report until the clipboard holds a line for which the awk
# condition on its tab-separated cells holds; sets table.
copy_report_where() { # awk condition
  local try
  for try in 1 2 3; do
    printf '' | timeout 5 xclip -selection clipboard -i || fail "xclip could not empty the clipboard"
    activate "$report" || true
    xdotool key --clearmodifiers ctrl+c
    if wait_until 5 clipboard_where "$1"; then
      table=$(clipboard_text)
      return 0
    fi
  done
  table=$(clipboard_text)
  screen_report "the report's table on the clipboard"
  fail "Ctrl+C in the report did not copy a line where $1; the clipboard held: $table"
}
clipboard_where() { # awk condition
  clipboard_text | awk -F '\t' "$1 { found = 1 } END { exit !found }"
}
# Over the photograph the grey is under 4.5:1 somewhere; the report
# suggests the backing that makes it read over every pixel.
copy_report_where '$1 == "#8A8A8A" && $7 == "画像"'
line=$(report_line '#8A8A8A')
IFS=$'\t' read -r -a cells <<<"$line"
[[ "${cells[6]:-}" == 画像 && "${cells[5]:-}" != 読める ]] ||
  fail "the grey over the photograph should not read; the report says: $line"
backing=${cells[10]:-}
[[ "$backing" =~ ^rgba\((0,0,0|255,255,255),0?\.[0-9]+\)$ ]] ||
  fail "no backing to write for the grey over the photograph; the report says: $line"
say "the grey over the photograph: ${cells[5]}, lowest ${cells[1]}:1; suggested backing $backing"
# Typed in by hand over the line, as its user would.
activate "$window" || fail "the main window did not take the keyboard back from the report"
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard after a click in the editor"
xdotool key ctrl+End shift+Home
with_backing="<P STYLE=\"color:#8A8A8A;background-color:$backing\">$grey_text</P>"
xdotool type --delay 20 "$with_backing"
typed="${typed%$'\r\n'*}"$'\r\n'"$with_backing"
rm -f "$received"
xdotool key --clearmodifiers F5
wait_handover
check_handover
check_page 'images/photo.bmp'
copy_report_where '$1 == "#8A8A8A" && $7 == "画像+半透明"'
line=$(report_line '#8A8A8A')
IFS=$'\t' read -r -a cells <<<"$line"
[[ "${cells[5]:-}" == 読める && "${cells[6]:-}" == 画像+半透明 ]] ||
  fail "with its backing the grey should read over the photograph; the report says: $line"

# The page with that paragraph alone, for the browser's check below: it
# stands at the top of the browser's picture.
photo_page="$folder/photo-page.htm"
{
  LC_ALL=C head -n 4 "$folder/test.htm"
  printf '%s\r\n' "$with_backing"
  LC_ALL=C tail -n 2 "$folder/test.htm"
} >"$photo_page"

begin "20. ファイル → 終了, then read tintframe.ini"
close_program_by_menu
ini="$folder/tintframe.ini"
[[ -f "$ini" ]] || fail "no tintframe.ini in the program folder"
# The six keys the program has always written, as they were set; then the
# report's, since it was shown: open at the close, and its place.
expected_ini=$'[Settings]\r\nIEPath=\r\nNNPath=\r\nTopMost=0\r\nSaveHTML=0\r\nRerativePath=1\r\nOpenWay=0\r\n'
ini_text=$(cat "$ini"; echo .)
[[ "$ini_text" == "$expected_ini"* ]] ||
  fail "tintframe.ini's first keys differ from what was set:$(printf '\n'; cat -A "$ini")"
report_keys=$'Legibility=1\r\nLegibilityLeft=-?[0-9]+\r\nLegibilityTop=-?[0-9]+\r\nLegibilityWidth=[1-9][0-9]*\r\nLegibilityHeight=[1-9][0-9]*\r\n\\.$'
[[ "${ini_text#"$expected_ini"}" =~ ^$report_keys ]] ||
  fail "tintframe.ini does not end with the report's keys:$(printf '\n'; cat -A "$ini")"

begin "21. started again from TopMost=1 with the report open: both topmost"
sed -i 's/^TopMost=0\r$/TopMost=1\r/' "$ini"
start_program "$folder"
report_window=$(wait_window 30 "$program_pid" '^読みやすさ$') || fail "the report did not reopen at the start"
check_on_top 1 "started ticked"
close_program_by_menu
grep -q $'^TopMost=1\r$' "$ini" || fail "TopMost=1 was not kept:$(printf '\n'; cat -A "$ini")"

# --- the page in a browser -----------------------------------------------------

# Centres of the tile's quadrants where no text is, with room for other
# fonts: right of the text (the heading ends near x = 490), below it (the
# credit line near y = 485), and the band between the heading and the rows.
sample_points=()
for ((y = 16; y < 640; y += 32)); do
  for ((x = 16; x < 960; x += 32)); do
    if ((x >= 624 || y >= 560 || y == 80)); then sample_points+=("$x $y"); fi
  done
done

# Counts the sample points whose colour is not the tile's at that place, the
# tile repeated from the page's top left corner.
background_mismatches() { # png
  local format="" point
  for point in "${sample_points[@]}"; do
    local x=${point% *} y=${point#* }
    format+="$x $y %[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]\n"
  done
  convert "$1" -format "$format" info: | {
    local x y r g b bad=0
    while read -r x y r g b; do
      local want=${quadrants[$(((y % 64) / 32 * 2 + (x % 64) / 32))]}
      local wr=$((16#${want:0:2})) wg=$((16#${want:2:2})) wb=$((16#${want:4:2}))
      if ((r - wr > 3 || wr - r > 3 || g - wg > 3 || wg - g > 3 || b - wb > 3 || wb - b > 3)); then
        bad=$((bad + 1))
      fi
    done
    echo "$bad"
  }
}

# Dark pixels of the heading's letters (none of the tile's colours is dark).
heading_pixels() { # png
  convert "$1" -crop 480x40+8+8 +repage -colorspace Gray -threshold 15% -negate \
    -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# Photographs the page; every background sample must be the tile's and the
# heading's letters must show over it. Sets text to their dark pixels.
text=0
check_tile_shown() { # page png
  local bad
  photograph_page "$1" "$2"
  bad=$(background_mismatches "$2")
  [[ "$bad" -eq 0 ]] ||
    fail "$bad of ${#sample_points[@]} background samples are not the tile's colours (see $2)"
  text=$(heading_pixels "$2")
  ((text > 1000)) || fail "the heading's letters are missing over the background ($text dark pixels; see $2)"
}

begin "22. the page in headless Chromium shows the tile behind the text"
check_tile_shown "$folder/tile-page.htm" "$shot"

# The same sampling fails on a page without the image and on one with the
# tile mirrored, so the check tells a tiled background from none or a wrong one.
begin "23. the same check fails without the image and with a mirrored tile"
controls=()
for control in "<BODY>" '<BODY BACKGROUND="images/mirrored.bmp" >'; do
  page="$folder/control.htm"
  LC_ALL=C sed "3s|.*|${control}\r|" "$folder/tile-page.htm" >"$page"
  photograph_page "$page" "$work/control.png"
  bad=$(background_mismatches "$work/control.png")
  ((bad > ${#sample_points[@]} / 2)) ||
    fail "the background check did not tell the page with $control from the real one ($bad mismatches)"
  controls+=("$bad")
done

say "the page in Chromium: $shot (${#sample_points[@]} background samples all the tile's," \
  "$text dark heading pixels; the controls missed ${controls[0]} and ${controls[1]} samples)"

begin "24. the page for the image named with é and # shows it in Chromium"
cafe_shot=build/screenshots/page-with-odd-name-in-chromium.png
check_tile_shown "$folder/cafe-page.htm" "$cafe_shot"

begin "25. the grey's paragraph with the backing the report suggested, in Chromium"
# Each sample inside the paragraph's box, right of its text, must be the
# photograph's pixel with the backing laid over it as Chromium blends (8
# bits, premultiplied); below the box, the photograph itself.
photo_shot=build/screenshots/backing-in-chromium.png
photograph_page "$photo_page" "$photo_shot"
read -r backing_level backing_alpha < <(sed 's/rgba(\([0-9]*\),[0-9]*,[0-9]*,\(.*\))/\1 \2/' <<<"$backing")
alpha=$(awk -v a="$backing_alpha" 'BEGIN { printf "%d", a * 255 + 0.5 }')
format="" expected_format=""
for x in 400 460 520 580 640 700 760 820 880 940; do
  for y in 22 26 80; do
    format+="$x $y %[fx:int(255*p{$x,$y}.r+0.5)] %[fx:int(255*p{$x,$y}.g+0.5)] %[fx:int(255*p{$x,$y}.b+0.5)]\n"
    px=$((x % 240)) py=$((y % 180))
    expected_format+="$x $y %[fx:int(255*p{$px,$py}.r+0.5)] %[fx:int(255*p{$px,$py}.g+0.5)] %[fx:int(255*p{$px,$py}.b+0.5)]\n"
  done
done
bad=$(paste -d ' ' <(convert "$photo_shot" -format "$format" info:) \
  <(convert "$photo" -format "$expected_format" info:) |
  awk -v level="$backing_level" -v alpha="$alpha" '
    function over(c) { p = level * alpha + 128; return int((p + int(p / 256)) / 256) + int(c * (256 - alpha) / 256) }
    { inside = $2 < 60; n = 0
      for (i = 0; i < 3; i++) {
        want = inside ? over($(8 + i)) : $(8 + i)
        if ($(3 + i) - want > 2 || want - $(3 + i) > 2) n++
      }
      if (n) { bad++; print "at " $1 "," $2 ": " $3 " " $4 " " $5 " wanted " (inside ? "backed " : "") $8 " " $9 " " $10 > "/dev/stderr" } }
    END { print bad + 0 }')
[[ "$bad" -eq 0 ]] || fail "$bad samples of the page in Chromium are not the photograph with the backing as reported (see $photo_shot)"
say "the backing in Chromium: $photo_shot, 20 samples in the paragraph's box the photograph under $backing, 10 below it the photograph"

begin "26. a read-only program folder: the page error, the window still usable, closing works"
locked="$drive_c/Locked"
mkdir -p "$locked"
cp "$program" "$locked/"
make_read_only "$locked"
if touch "$locked/probe" 2>/dev/null; then fail "could not make $locked read-only here"; fi
# Whatever the program writes from now on is newer than this.
since="$work/locked-run.start"
touch "$since"
start_program "$locked"
rm -f "$received"
choose_image 'C:\Tintframe\images\tile.bmp'
answer_box "$program_pid" '^エラー$' Return ||
  fail "no エラー box for the page that cannot be written, or it did not close with Enter"
# A browser the program should not have started would show by now: wait as
# long as the longest hand-over above took, twice over.
wait_ms=$((2 * handover_ms > 2000 ? 2 * handover_ms : 2000))
sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
[[ ! -e "$received" && ! -e "$received.part" ]] ||
  fail "a browser was started although the page could not be written"
set_box r 212 40 1 "画像ファイルを相対パスに変換(&R), after the error"
# The settings cannot be written either: the program says so in a box of its
# own title and closes once it is answered.
close_program_by_menu '^Orvenna Tintframe$'
# Neither the page nor the settings went anywhere else instead: not beside the
# program, not into the prefix's drive, not into the run's folder.
written=$(find "$work" -newer "$since" \( -iname test.htm -o -iname tintframe.ini \) -print)
[[ -z "$written" ]] || fail "the program wrote, with its folder read-only: $written"
writable_again
say "the read-only folder: the page error was shown, no browser came in $((wait_ms / 1000)) s," \
  "the window took a key after it, it closed, and it wrote no page or settings anywhere"

# --- ライブ表示: one tab of headless Chromium follows the program --------------

# The stand-in browser (tests/e2e/live_browser.mjs) answers one line to each
# command; sets answer.
answer=""
live_browser() { # command...
  printf '%s\n' "$*" >&"${live_browser_io[1]}" ||
    fail "the stand-in browser has gone (see $work/live-browser.log)"
  IFS= read -r -t 90 answer <&"${live_browser_io[0]}" ||
    fail "the stand-in browser did not answer \"$*\" (see $work/live-browser.log)"
}
# Waits until the opener was called and the tab loaded so often, its event
# stream open.
wait_live() { # opened loads what
  live_browser wait "$1" "$2" 30
  [[ "$answer" == ok* ]] || fail "$3: the stand-in browser has ${answer#* } (wanted opened=$1 loads=$2)"
}
live_state() { # opened loads (exactly)
  live_browser state
  [[ "$answer" == "opened=$1 loads=$2 "* ]] || fail "$3: the stand-in browser has $answer (wanted opened=$1 loads=$2)"
}
# The program took that many load reports of the tab and refused none.
reports_taken() { # count
  live_browser state
  [[ "$answer" == *" reports=$1 refused=0" ]]
}
# Nothing listens at the address's port any more.
port_closed() { # address
  local port=${1#http://127.0.0.1:}
  port=${port%%/*}
  ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

begin "27. ライブ表示 on by its menu; a drop opens the served page in headless Chromium"
# The report is left closed: only the main window takes the keys.
sed -i 's/^Legibility=1\r$/Legibility=0\r/' "$ini"
start_program "$folder"
# Started after the program: a program started under Wine while this
# Chromium ran was seen to take 10 s more to show its window.
coproc live_browser_io { exec node tests/e2e/live_browser.mjs "$opener" 960x640 2>"$work/live-browser.log"; }
live_browser_pid=$live_browser_io_PID
live_browser state
[[ "$answer" == opened=0* ]] || fail "the stand-in browser did not start: $answer (see $work/live-browser.log)"
typed=""
choose_menu_item "$program_pid" "$window" v v || fail "the menu 表示 did not open with Alt+V"
rm -f "$received"
drag_files "$folder/images/tile.bmp"
wait_live 1 1 "the first drop with ライブ表示 on"
[[ ! -e "$received" ]] || fail "with ライブ表示 on, the page's file went to the .htm opener: $(cat "$received")"
address=$(sed -n 3p "$opener/opened-1-utf8.txt" | tr -d '\r')
[[ "$address" =~ ^http://127\.0\.0\.1:[0-9]+/[0-9a-f]{32}/test\.htm$ ]] ||
  fail "the opener was not handed the served page's address: $address"
# The file is written as always.
check_page 'images/tile.bmp'
live_shot="build/screenshots/live-view-in-chromium.png"
live_browser shot "$root/$live_shot"
bad=$(background_mismatches "$live_shot")
text=$(heading_pixels "$live_shot")
((bad == 0 && text > 1000)) ||
  fail "the served page in Chromium does not show the tile behind the text ($bad of ${#sample_points[@]} samples wrong, $text heading pixels; see $live_shot)"
say "the served page in Chromium: $address, the tile behind the text ($live_shot)"

begin "28. a second drop and F5 reload that tab; the opener is not called again"
drag_files "$folder/images/mirrored.bmp"
wait_live 1 2 "the second drop"
live_state 1 2 "the second drop"
live_browser shot "$root/$work/live-mirrored.png"
bad=$(background_mismatches "$work/live-mirrored.png")
((bad > ${#sample_points[@]} / 2)) ||
  fail "after the drop of the mirrored tile the tab still shows the first one ($bad mismatches; see $work/live-mirrored.png)"
check_page 'images/mirrored.bmp'
activate "$window" || fail "the main window did not take the keyboard"
xdotool key --clearmodifiers F5
wait_live 1 3 "F5"
live_state 1 3 "F5"
[[ ! -e "$received" ]] || fail "with ライブ表示 on, F5 sent the file to the .htm opener"

begin "29. typing in the editor: the tab shows it within a second, and no file is written"
written=$(md5sum <"$folder/test.htm")
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard for the editor"
xdotool key ctrl+End
xdotool type --delay 20 '<P>Followed live</P>'
typed_at=$(drive_now_ms)
typed='<P>Followed live</P>'
live_browser text 5 Followed live
[[ "$answer" == ok* ]] || fail "the tab did not show the typed text within 5 s"
shown_ms=$((${answer#ok } - typed_at))
((shown_ms <= 1000)) || fail "the tab showed the typed text ${shown_ms} ms after the last key, not within a second"
wait_live 1 4 "the pause in the typing"
[[ "$(md5sum <"$folder/test.htm")" == "$written" ]] || fail "a pause in the typing wrote test.htm"
live_state 1 4 "the pause in the typing"
wait_until 5 reports_taken 4 || fail "the program did not take each load's report: $answer"
say "the typed text showed in the tab $shown_ms ms after the last key; $answer"

begin "30. the tab closed, F5 opens the page again"
live_browser close
# As a person turns from the browser to the program.
sleep 0.5
activate "$window" || fail "the main window did not take the keyboard"
xdotool key --clearmodifiers F5
wait_live 2 1 "F5 after the tab was closed"
live_browser text 5 Followed live
[[ "$answer" == ok* ]] || fail "the page opened again does not show the editor's text"

# The report over a picture dark above and light below, as the tab lays the
# page out: the white heading typed last stands over the dark part at
# 960 x 640, and over the light part once the tab is so narrow that the
# colour rows above it wrap. Whole, the picture is light in less than half
# of its rows: white fails against some of its pixels, fewer than half.
dark_above="$folder/images/dark-above.png"
convert -size 960x760 'xc:#1E2A3A' -size 960x240 'xc:#E8DCC0' -append "PNG24:$dark_above"
heading='<H1 STYLE="color:#FFF">White heading</H1>'
laid_out_at() { # width height
  printf 'ブラウザの配置で測定: 幅 %s × 高さ %s' "$1" "$2"
}
# The heading's row of a copied table: the one white text of large size.
heading_row() { # table
  awk -F '\t' '$1 == "#FFFFFF" && $8 == "大きな文字" { print; exit }' <<<"$1"
}
# The copied table starts with that line, and the heading's verdict is the
# one given (!VERDICT: any but that one).
heading_verdict() { # first-line verdict table
  local verdict
  [[ "$(head -n 1 <<<"$3")" == "$1" ]] || return 1
  verdict=$(heading_row "$3" | cut -f 6)
  [[ -n "$verdict" ]] || return 1
  if [[ $2 == '!'* ]]; then [[ "$verdict" != "${2#!}" ]]; else [[ "$verdict" == "$2" ]]; fi
}
# Pixels of the marks' magenta in the tab's picture, in the part given.
magenta_pixels() { # png crop
  convert "$1" -crop "$2" +repage -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' \
    -colorspace Gray -format '%[fx:int(mean * w * h + 0.5)]' info:
}

begin "30b. 表示 → 読みやすさ; the white heading typed; the half-dark picture dropped: it reads where it stands"
open_by_menu v l '^読みやすさ$' "the report window (読みやすさ) from 表示 → 読みやすさ"
report=$opened
photograph_painted "$report" "$work/report.png" || fail "the report window did not finish painting"
click_client 200 150
focus_window "$window" || fail "the window did not take the keyboard for the editor"
xdotool key ctrl+End
xdotool type --delay 20 "$heading"
typed+=$heading
# The pause in the typing loads the tab again; the drop after it, once more.
live_browser text 10 White heading
[[ "$answer" == ok* ]] || fail "the tab did not show the typed heading"
wait_live 2 2 "the pause after the heading"
drag_files "$dark_above"
wait_live 2 3 "the drop of the half-dark picture"
check_page 'images/dark-above.png'
copy_report_when "measured at 960 × 640 with the heading 読める" heading_verdict "$(laid_out_at 960 640)" 読める
heading_line=$(heading_row "$table")
say "at 960 × 640: $(tr '\t' ' ' <<<"$heading_line")"

begin "30c. the tab 960 × 1000, the heading's row chosen: the map shows the page as laid out, its box outlined"
# As tall as the picture, so that the map shows both parts of it; the
# heading stays where it was.
live_browser resize 960 1000
[[ "$answer" == ok ]] || fail "the tab's layout after the resize did not reach the program: $answer"
# The report's bottom edge dragged down, as far as the screen has room, so
# that the map has room too.
report_height() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$report")" && echo "$HEIGHT"
}
taller_than() { # height
  (($(report_height) > $1))
}
grow_report() { # pixels
  local WINDOW X Y WIDTH HEIGHT SCREEN geometry by
  geometry=$(xdotool getwindowgeometry --shell "$report") || fail "the report's place could not be read"
  eval "$geometry"
  by=$(($(xdpyinfo | sed -n 's/.*dimensions: *[0-9]*x\([0-9]*\).*/\1/p') - 8 - Y - HEIGHT))
  ((by < $1)) || by=$1
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 2)) mousedown 1
  sleep 0.2
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + by / 2))
  sleep 0.2
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT + by))
  sleep 0.2
  xdotool mouseup 1
  drive_last_click=$(drive_now_ms)
  wait_until 5 taller_than "$HEIGHT" || fail "the report did not grow when its bottom edge was dragged down"
}
grow_report 300
# The heading's row is the page's last text: End in the list chooses it, and
# Ctrl+C then copies it alone.
activate "$report" || fail "the report did not take the keyboard"
xdotool key --clearmodifiers End
only_heading() { # table
  [[ "$(wc -l <<<"$1")" == 3 ]] && heading_verdict "$(laid_out_at 960 1000)" 読める "$1"
}
copy_report_when "at 960 × 1000 with the heading's row alone after End" only_heading
map_shot=build/screenshots/report-laid-out-map.png
photograph_painted "$report" "$map_shot" || fail "the report with the map did not finish painting"
say "the report with the heading's row chosen and its map: $map_shot"

begin "30d. the tab resized to 240 × 1024: the heading over the light part, its verdict changes"
live_browser resize 240 1024
[[ "$answer" == ok ]] || fail "the tab's layout after the resize did not reach the program: $answer"
copy_report_when "measured at 240 × 1024 with the heading no longer 読める" \
  heading_verdict "$(laid_out_at 240 1024)" '!読める'
narrow_line=$(heading_row "$table")
say "at 240 × 1024: $(tr '\t' ' ' <<<"$narrow_line")"

begin "30e. ページに印を付ける (Alt+K in the report): the tab outlines the heading"
live_browser shot "$root/$work/live-unmarked.png"
unmarked=$(magenta_pixels "$work/live-unmarked.png" 320x160+0+880)
((unmarked == 0)) || fail "the tab shows $unmarked magenta pixels at the heading before the marks were asked for"
activate "$report" || fail "the report did not take the keyboard"
xdotool key --clearmodifiers alt+k
marked=0
outlined() {
  live_browser shot "$root/$work/live-marked.png"
  marked=$(magenta_pixels "$work/live-marked.png" 320x160+0+880)
  ((marked > 200))
}
wait_until 10 outlined || fail "the tab did not outline the heading ($marked magenta pixels; see $work/live-marked.png)"
say "the tab outlines the heading that does not read: $marked magenta pixels around it"

begin "31. ライブ表示 off: the port closes, and a drop opens the file as before"
choose_menu_item "$program_pid" "$window" v v || fail "the menu 表示 did not open with Alt+V"
wait_until 5 port_closed "$address" ||
  fail "the server still answers at $address after ライブ表示 was turned off"
# Without the browser, the heading's row is the whole picture's again.
whole_heading() { # table
  heading_verdict "$report_header" 部分的 "$1" && [[ "$(heading_row "$1" | cut -f 5)" == 76.0 ]]
}
copy_report_when "measured over the whole picture with the heading 部分的" whole_heading
report_texts=$(timeout 30 "${japanese[@]}" "${wine[@]}" 'C:\Browser\window_stack.exe' --texts 読みやすさ \
  </dev/null 2>/dev/null | tr -d '\r')
grep -qF '画像全体で測定（ライブ表示では、文字の後ろの画素だけで測ります）' <<<"$report_texts" ||
  fail "without ライブ表示 the report's summary should say it measured the whole picture; its labels say:"$'\n'"$report_texts"
say "ライブ表示 off: $(heading_row "$table" | tr '\t' ' ')"
drop_files "$folder/images/tile.bmp"
check_handover
check_page 'images/tile.bmp'
live_state 2 3 "the drop with ライブ表示 off"
close_program_by_menu
grep -q $'^LiveView=0\r$' "$ini" || fail "LiveView=0 was not kept:$(printf '\n'; cat -A "$ini")"
live_browser quit
wait "$live_browser_pid" || true
live_browser_pid=""
