#!/usr/bin/env bash
# End to end: the real build/windows/tintframe.exe under Wine in ja_JP.UTF-8
# (code page 932), driven only by keys and menus as a person drives it, on a
# private Xvfb display and in a Wine prefix of its own. A recording program
# stands in as the browser registered for .htm pages. The page the program
# writes is checked byte by byte and then opened in headless Chromium, whose
# screenshot must show the test tile behind the text.
# Prints PASS or FAIL with the step that failed; exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

program=build/windows/tintframe.exe
recorder=build/windows/tests/windows/record_command_line.exe
work=build/e2e
shot=build/screenshots/page-in-chromium.png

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

for file in "$program" "$recorder"; do
  [[ -f "$file" ]] || fail "$file is missing: build the Windows tree first (scripts/build.sh windows)"
done

# --- a display, a prefix and a program folder of our own -------------------

xvfb_pid="" program_pid=""
export WINEPREFIX="$root/$work/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
japanese=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)

cleanup() {
  local status=$?
  trap - EXIT
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  if [[ -d "$WINEPREFIX" ]]; then timeout 20 wineserver -k >/dev/null 2>&1 || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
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

# A run ended by force may have left its read-only folder behind.
if [[ -d "$work" && $(id -u) -eq 0 ]]; then chattr -R -i "$work" 2>/dev/null || true; fi
rm -rf "$work"
mkdir -p "$work" build/screenshots

begin "start a private Xvfb display"
exec {display_fd}>"$work/display"
# Xvfb picks a free display itself and writes its number to the descriptor.
setsid Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -dpi 96 -noreset \
  </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || fail "Xvfb did not start (see $work/xvfb.log)"
export DISPLAY=":$(head -n 1 "$work/display")"
# A key that types 表, as a Japanese keyboard with its input method has one.
# Without it xdotool binds a spare key for the moment of the press only, and
# a busy Wine may read the press after the binding is gone. The lowest spare
# key code: Wine reads no characters from the highest ones.
spare_key=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 && !key { key = $2 } END { print key }')
[[ -n "$spare_key" ]] || fail "no spare key code on the display's keyboard"
xmodmap -e "keycode $spare_key = U8868" || fail "xmodmap could not give 表 a key"

begin "create a fresh Wine prefix"
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true
timeout 120 wine wineboot --init </dev/null >"$work/wineboot.log" 2>&1 ||
  fail "wineboot did not finish (see $work/wineboot.log)"
# The Japanese font faces, Wine drawing the frames itself (there is no window
# manager), and the recording program as the opener of .htm pages.
{
  cat cmake/wine-prefix.reg
  cat <<'EOF'

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CLASSES_ROOT\.htm]
@="htmlfile"

[HKEY_CLASSES_ROOT\htmlfile\shell\open\command]
@="\"C:\\Browser\\record_command_line.exe\" \"%1\""
EOF
} >"$work/settings.reg"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/settings.reg"; } \
  >"$WINEPREFIX/drive_c/e2e.reg"
timeout 60 wine regedit /S 'C:\e2e.reg' </dev/null >/dev/null 2>&1 || fail "regedit failed"
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Tintframe"
mkdir -p "$drive_c/Browser" "$folder/images/表"
cp "$recorder" "$drive_c/Browser/"
cp "$program" "$folder/"
received="$drive_c/Browser/received.txt"

# A 64 x 64 tile of four coloured quadrants; the mirrored one serves a control.
quadrants=(E04010 10A040 2050D0 D0C020) # top left, top right, bottom left, bottom right
convert -size 32x32 "xc:#${quadrants[0]}" "xc:#${quadrants[1]}" +append \
  \( -size 32x32 "xc:#${quadrants[2]}" "xc:#${quadrants[3]}" +append \) -append \
  -type TrueColor "BMP3:$folder/images/tile.bmp"
cp "$folder/images/tile.bmp" "$folder/images/表/tile.bmp"
convert "$folder/images/tile.bmp" -flip -flop -type TrueColor "BMP3:$folder/images/mirrored.bmp"

# --- driving the window ---------------------------------------------------

window="" left=0 top=0

# Looks at the window as a person does: the screen's pixels.
photograph_window() { import -window "$window" "$work/window.png"; }

# Client area origin inside the window: the frame is as wide at the sides as
# at the bottom, and the client area is 431 x 213 at 96 dots per inch.
measure_window() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$(((WIDTH - 431) / 2))
  top=$((HEIGHT - left - 213))
}

# A check box's tick: dark pixels inside its 13 x 13 box, drawn at the
# control's left edge, centred in its 17-pixel height.
box_ticked() { # x y of the control in the client area
  photograph_window
  local dark
  dark=$(convert "$work/window.png" -crop "13x13+$((left + $1))+$((top + $2 + 2))" +repage \
    -shave 3x3 -colorspace Gray -format '%[fx:minima < 0.5]' info:)
  [[ "$dark" == 1 ]]
}

# Activates the main window as a person does, by clicking its title bar (the
# browser the program started takes the activation away). Clicks come at
# least 0.7 s apart: two quicker ones would be a double click, which maximises.
last_click=0
activate() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local wait
  wait=$(awk -v now="$EPOCHREALTIME" -v last="$last_click" 'BEGIN { w = last + 0.7 - now; print (w > 0 ? w : 0) }')
  sleep "$wait"
  timeout 5 xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) sleep 0.1 click 1 ||
    fail "could not click the window's title bar"
  last_click=$EPOCHREALTIME
  sleep 0.2
}

# Ticks or clears a box by its access key until it looks as wanted; each try
# waits long enough that a late key is seen before the next one is sent.
set_box() { # key x y want(1 ticked, 0 clear) name
  local want=$4 now
  for _ in 1 2 3 4; do
    activate
    xdotool key --clearmodifiers "alt+$1"
    for _ in $(seq 10); do
      sleep 0.2
      if box_ticked "$2" "$3"; then now=1; else now=0; fi
      [[ $now == "$want" ]] && return 0
    done
  done
  fail "$5 did not change by its access key Alt+${1^^}"
}

popup_menu_open() { # an open menu is a top-level window of the program's own
  local windows
  windows=$(xdotool search --onlyvisible --classname '^tintframe\.exe$' 2>/dev/null) || return 1
  grep -vx "$window" <<<"$windows" >/dev/null
}

# The first window whose title matches, other than the main window we know
# (a message box may share its title), waiting for it at most some seconds.
await_window() { # seconds title-pattern
  local found=""
  for _ in $(seq $(($1 * 5))); do
    found=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -vx "$window" | head -n 1) || true
    [[ -n "$found" ]] && break
    sleep 0.2
  done
  echo "$found"
}

# Opens the File menu with Alt+F and chooses an item by its access key.
choose_file_menu_item() { # key
  for _ in 1 2 3 4; do
    activate
    xdotool key --clearmodifiers alt+f
    for _ in $(seq 15); do
      if popup_menu_open; then
        xdotool key "$1"
        return 0
      fi
      sleep 0.2
    done
    xdotool key Escape Escape
  done
  fail "the File menu did not open with Alt+F"
}

# ファイル → 画像を開く, the name typed into Wine's open dialog, Enter.
choose_image() { # windows path
  local dialog=""
  for _ in 1 2 3; do
    choose_file_menu_item o
    dialog=$(await_window 5 '^開く$')
    [[ -n "$dialog" ]] && break
    xdotool key Escape Escape
  done
  [[ -n "$dialog" ]] || fail "the open dialog (開く) did not appear"
  sleep 0.5 # the dialog fills its folder view
  timeout 5 xdotool windowfocus --sync "$dialog" || true
  "${japanese[@]}" xdotool type --delay 20 "$1"
  sleep 0.2
  xdotool key Return
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^開く\$' >/dev/null; do sleep 0.1; done" ||
    fail "the open dialog stayed open after Enter"
}

# Chooses an image and waits until the page has gone to the registered browser.
open_image() { # windows path
  rm -f "$received"
  choose_image "$1"
  for _ in $(seq 150); do
    [[ -f "$received" ]] && return 0
    sleep 0.1
  done
  fail "no browser was started for the page (nothing in $received)"
}

# Starts the program from its own folder, as the desktop starts it, and
# waits for its window.
start_program() { # folder
  (cd "$1" && exec "${japanese[@]}" wine tintframe.exe) </dev/null >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(await_window 30 '^Orvenna Tintframe$')
  [[ -n "$window" ]] || fail "the window \"Orvenna Tintframe\" did not appear"
  sleep 0.5
  measure_window
}

# Closes the program through ファイル → 終了 and waits for it to end; with a
# window title, first answers the message box of that title with Enter.
close_program() { # [message box title]
  local closed="" box=""
  for _ in 1 2 3; do
    choose_file_menu_item x
    if [[ -n "${1:-}" ]]; then
      box=$(await_window 5 "$1")
      [[ -n "$box" ]] || continue
      timeout 5 xdotool windowfocus --sync "$box" key Return || true
    fi
    if timeout 10 tail --pid="$program_pid" -f /dev/null; then
      closed=1
      break
    fi
  done
  [[ -n "$closed" ]] || fail "the program did not end after ファイル → 終了"
  program_pid=""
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

# The page as the program must write it: Shift-JIS bytes, CR LF after every
# line, the BODY line with the relative reference, then the default body.
check_page() { # expected reference, as bytes
  local page="$folder/test.htm"
  [[ -f "$page" ]] || fail "no test.htm in the program folder"
  local -a lines
  mapfile -t lines < <(LC_ALL=C sed 's/\r$//' "$page")
  [[ ${#lines[@]} -eq 32 ]] || fail "test.htm has ${#lines[@]} lines, not 4 + 26 + 2"
  [[ $(LC_ALL=C grep -c $'[^\r]$\|^$' "$page") -eq 0 && $(tail -c 2 "$page" | od -An -tx1) == " 0d 0a" ]] ||
    fail "test.htm has a line that does not end in CR LF"
  LC_ALL=C grep -q $'\r'. "$page" && fail "test.htm has a CR inside a line"
  [[ "${lines[0]}" == "<HTML>" && -z "${lines[1]}" && -z "${lines[3]}" ]] ||
    fail "test.htm does not begin with <HTML> and an empty line"
  local body="<BODY BACKGROUND=\"$1\" >"
  [[ "${lines[2]}" == "$body" ]] ||
    fail "BODY line is $(printf '%s' "${lines[2]}" | cat -v), wanted $(printf '%s' "$body" | cat -v)"
  [[ "${lines[4]}" == "<H1>BACKGROUND IMAGE TEST</H1>" && "${lines[28]}" == "By Orvenna Tintframe<BR>" &&
    "${lines[30]}" == "</BODY>" && "${lines[31]}" == "</HTML>" ]] ||
    fail "the heading, the credit line or the closing tags are not where the default body puts them"
  local plain row
  for row in 5 6 7 16 25 26 27 29; do
    plain+="${lines[row]}|"
  done
  [[ "$plain" == "<BR>|<BR>|<B>|<BR>|</B>|<BR>|<BR>|<BR>|" ]] ||
    fail "the default body's plain lines differ: $plain"
  for row in 8 9 10 11 12 13 14 15 17 18 19 20 21 22 23 24; do
    [[ ${#lines[row]} -eq 654 && "${lines[row]}" == '<FONT SIZE=3><FONT COLOR="#'*'</FONT></FONT><BR>' ]] ||
      fail "line $((row + 1)) is not a 654-byte colour row"
  done
  [[ "${lines[8]}" == '<FONT SIZE=3><FONT COLOR="#FFFFFF">B</FONT><FONT COLOR="#FFF2F2">A</FONT><FONT COLOR="#FFE5E5">C</FONT>'* &&
    "${lines[23]}" == '<FONT SIZE=3><FONT COLOR="#FF8040">B</FONT><FONT COLOR="#F2793C">A</FONT><FONT COLOR="#E57339">C</FONT>'*'<FONT COLOR="#000000">T</FONT></FONT><BR>' ]] ||
    fail "the first fade-in or the seventh fade-out row has the wrong colours"
  LC_ALL=C grep -qi 'charset' "$page" && fail "test.htm declares a character set"
  [[ $(head -c 3 "$page" | od -An -tx1) == " 3c 48 54" ]] || fail "test.htm does not start with <HT (a byte-order mark?)"
  return 0
}

begin "3. ファイル → 画像を開く: an image in a folder named 表 (second byte 0x5C)"
open_image 'C:\Tintframe\images\表\tile.bmp'

begin "4. the registered browser received the page"
check_handover

begin "5. test.htm holds the Shift-JIS relative reference and the default body"
LC_ALL=C check_page $'images/\x95\x5c/tile.bmp'
cp "$folder/test.htm" "$work/test-shift-jis.htm"

# Chromium guesses windows-1252 for a page without a character set and
# so cannot follow a Shift-JIS reference: the browser check gets ASCII names.
begin "6. ファイル → 画像を開く: the same image by an ASCII name, same checks"
open_image 'C:\Tintframe\images\tile.bmp'
check_handover
LC_ALL=C check_page 'images/tile.bmp'

begin "7. ファイル → 終了, then read tintframe.ini"
close_program
ini="$folder/tintframe.ini"
[[ -f "$ini" ]] || fail "no tintframe.ini in the program folder"
expected_ini=$'[Settings]\r\nIEPath=\r\nNNPath=\r\nTopMost=0\r\nSaveHTML=0\r\nRerativePath=1\r\nOpenWay=0\r\n'
[[ "$(cat "$ini"; echo .)" == "${expected_ini}." ]] ||
  fail "tintframe.ini differs from what was set:$(printf '\n'; cat -A "$ini")"

# --- the page in a browser -----------------------------------------------------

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

begin "8. the page in headless Chromium shows the tile behind the text"
photograph_page "$folder/test.htm" "$shot"
bad=$(background_mismatches "$shot")
[[ "$bad" -eq 0 ]] ||
  fail "$bad of ${#sample_points[@]} background samples are not the tile's colours (see $shot)"
text=$(heading_pixels "$shot")
((text > 1000)) || fail "the heading's letters are missing over the background ($text dark pixels; see $shot)"

# The same sampling fails on a page without the image and on one with the
# tile mirrored, so the check tells a tiled background from none or a wrong one.
begin "9. the same check fails without the image and with a mirrored tile"
controls=()
for control in "<BODY>" '<BODY BACKGROUND="images/mirrored.bmp" >'; do
  page="$folder/control.htm"
  LC_ALL=C sed "3s|.*|${control}\r|" "$folder/test.htm" >"$page"
  photograph_page "$page" "$work/control.png"
  bad=$(background_mismatches "$work/control.png")
  ((bad > ${#sample_points[@]} / 2)) ||
    fail "the background check did not tell the page with $control from the real one ($bad mismatches)"
  controls+=("$bad")
done

say "the page in Chromium: $shot (${#sample_points[@]} background samples all the tile's," \
  "$text dark heading pixels; the controls missed ${controls[0]} and ${controls[1]} samples)"

begin "10. a read-only program folder: the page error, the window still usable, closing works"
locked="$drive_c/Locked"
mkdir -p "$locked"
cp "$program" "$locked/"
make_read_only "$locked"
if touch "$locked/probe" 2>/dev/null; then fail "could not make $locked read-only here"; fi
start_program "$locked"
rm -f "$received"
choose_image 'C:\Tintframe\images\tile.bmp'
error_box=$(await_window 10 '^エラー$')
[[ -n "$error_box" ]] || fail "no エラー box for the page that cannot be written"
timeout 5 xdotool windowfocus --sync "$error_box" key Return || true
timeout 10 bash -c "while xdotool search --onlyvisible --name '^エラー\$' >/dev/null; do sleep 0.1; done" ||
  fail "the エラー box did not close with Enter"
[[ ! -e "$received" ]] || fail "a browser was started although the page could not be written"
[[ ! -e "$locked/test.htm" ]] || fail "test.htm appeared in the read-only folder"
set_box r 212 40 1 "画像ファイルを相対パスに変換(&R), after the error"
# The settings cannot be written either: the program says so in a box of its
# own title and closes once it is answered.
close_program '^Orvenna Tintframe$'
[[ ! -e "$locked/tintframe.ini" ]] || fail "tintframe.ini appeared in the read-only folder"
writable_again
say "the read-only folder: the page error was shown, the window took a key after it, and it closed"
