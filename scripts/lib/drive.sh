# Drives a Windows program under Wine as a person does: clicks on a title
# bar, access keys, menus, message boxes. Sourced by scripts/run.sh and
# tests/e2e/end_to_end.sh. Needs DISPLAY (a display without a window manager,
# where Wine draws the frames), xdotool, xwininfo and ImageMagick.
#
# A window is found by the process that shows it (_NET_WM_PID, which Wine
# sets to the Unix process id) and by its title, never as "a window other
# than the one seen before": once a program has ended, the X server may give
# the next program's window the very same id.
#
# Functions return non-zero when they give up, and then print to stderr what
# was on the screen: a screenshot (in $drive_report_dir) and the list of
# top-level windows. The caller says which step failed.

drive_report_dir=${drive_report_dir:-build/screenshots}

drive_now_ms() {
  local us=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$us / 1000))
}

# Runs the command every tenth of a second until it succeeds (its output is
# then passed on) or the seconds are up.
wait_until() { # seconds command...
  local end=$(($(drive_now_ms) + $1 * 1000))
  shift
  while :; do
    "$@" && return 0
    (($(drive_now_ms) < end)) || return 1
    sleep 0.1
  done
}

# The top-level windows, one a line: id, process, shown or hidden, geometry,
# title. Wine keeps many hidden windows without a title: only counted.
list_windows() {
  local hex id info name pid state geometry untitled=0
  for hex in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    id=$((hex))
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    state=hidden
    grep -q 'Map State: IsViewable' <<<"$info" && state=shown
    if [[ $state == hidden && -z "$name" ]]; then
      untitled=$((untitled + 1))
      continue
    fi
    pid=$(xdotool getwindowpid "$id" 2>/dev/null || echo "-")
    geometry=$(sed -n 's/^ *-geometry \(.*\)/\1/p' <<<"$info")
    printf '%s process %s %s %s "%s"\n' "$id" "$pid" "$state" "$geometry" "$name"
  done
  echo "and $untitled hidden windows without a title"
}

# What the screen showed when a wait gave up.
screen_report() { # what was waited for
  local shot
  mkdir -p "$drive_report_dir"
  shot="$drive_report_dir/gave-up-$(date +%H%M%S)-$BASHPID.png"
  {
    echo "drive: gave up: $1"
    if timeout 10 import -window root "$shot" 2>/dev/null; then
      echo "drive: the screen then: $shot"
    else
      echo "drive: the screen could not be photographed"
    fi
    echo "drive: the top-level windows then:"
    list_windows | sed 's/^/drive:   /'
  } >&2
}

window_shown() { # id
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
window_gone() { # id
  ! window_shown "$1"
}

# The first shown window of the process whose title matches the pattern (an
# extended regular expression; '^$' for none), leaving out one already known
# to be alive (a message box may take its owner's title).
find_window() { # pid title-pattern [except-id]
  local found
  found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null) || return 1
  if [[ -n "${3:-}" ]]; then found=$(grep -vx "$3" <<<"$found" || true); fi
  [[ -n "$found" ]] || return 1
  head -n 1 <<<"$found"
}

# Waits for a window of the process and prints its id; gives up early when
# the process has ended.
wait_window() { # seconds pid title-pattern [except-id]
  local found
  found=$(wait_until "$1" window_or_end "${@:2}") || true
  if [[ -n "$found" && "$found" != ended ]]; then
    echo "$found"
    return 0
  fi
  if [[ "$found" == ended ]]; then
    screen_report "process $2 ended before a window titled $3 appeared"
  else
    screen_report "no window titled $3 of process $2 within $1 s"
  fi
  return 1
}
window_or_end() { # pid title-pattern [except-id]
  find_window "$@" && return 0
  kill -0 "$1" 2>/dev/null && return 1
  echo ended
}

wait_window_closed() { # seconds id what
  wait_until "$1" window_gone "$2" && return 0
  screen_report "$3 (window $2) did not close within $1 s"
  return 1
}

# True once the process has ended (the caller reports: it may try again).
wait_process_end() { # seconds pid
  timeout "$1" tail --pid="$2" -f /dev/null
}

# The window has the keyboard: the X input focus.
has_focus() { # id
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# Gives the window the keyboard. Wine moves the X input focus to a window it
# activates, but on a busy machine it sometimes does not: the open dialog was
# seen shown and active for 10 s while the focus stayed on the main window.
# Then the focus is set as a window manager sets it.
focus_window() { # id
  wait_until 2 has_focus "$1" && return 0
  xdotool windowfocus "$1" 2>/dev/null || true
  wait_until 3 has_focus "$1"
}

# Activates a window as a person does, by clicking the middle of its title
# bar, and waits until it has the keyboard. Clicks come at least 0.7 s
# apart: two quicker ones would be a double click, which maximises.
drive_last_click=0
activate() { # id
  local WINDOW X Y WIDTH HEIGHT SCREEN geometry pause
  geometry=$(xdotool getwindowgeometry --shell "$1") || return 1
  eval "$geometry"
  pause=$(($(drive_now_ms) - drive_last_click))
  if ((pause < 700)); then sleep "0.$(printf '%03d' $((700 - pause)))"; fi
  timeout 5 xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1 || return 1
  drive_last_click=$(drive_now_ms)
  focus_window "$1"
}

# An open menu is a shown window of the program's without a title.
menu_open() { # pid
  find_window "$1" '^$' >/dev/null
}

# Opens a menu of the window by Alt and its access key, then chooses the
# item by its access key.
choose_menu_item() { # pid window menu-key item-key
  local try
  for try in 1 2 3 4; do
    activate "$2" || true
    xdotool key --clearmodifiers "alt+$3"
    if wait_until 3 menu_open "$1"; then
      xdotool key "$4"
      return 0
    fi
    xdotool key Escape Escape
  done
  screen_report "the menu did not open with Alt+${3^^} ($try tries)"
  return 1
}

# Waits for a box of the process, gives it the keyboard and presses the key
# until the box closes.
answer_box() { # pid title-pattern key [except-id]
  local box try
  box=$(wait_window 10 "$1" "$2" "${4:-}") || return 1
  for try in 1 2 3; do
    focus_window "$box" || true
    xdotool key --clearmodifiers "$3"
    wait_until 5 window_gone "$box" && return 0
  done
  screen_report "the box titled $2 did not close with ${3} ($try tries)"
  return 1
}

# Closes the program by a menu item (File, Exit), answers the box of the
# given title if one comes, and waits for the process to end.
close_program() { # pid window menu-key item-key [box-title-pattern box-key]
  local try box
  for try in 1 2 3; do
    choose_menu_item "$1" "$2" "$3" "$4" || return 1
    if [[ -n "${5:-}" ]]; then
      box=$(wait_until 10 find_window "$1" "$5" "$2") || continue
      focus_window "$box" || true
      xdotool key --clearmodifiers "$6"
    fi
    wait_process_end 10 "$1" && return 0
  done
  screen_report "process $1 did not end after its menu item Alt+${3^^}, ${4^^} ($try tries)"
  return 1
}

# The window's pixels as they are on the screen. Given a window that is
# gone, import says so and then waits for a click to pick one: it gets a
# time limit, and anything it says is a failure.
photograph() { # id png
  local error
  if ! error=$(timeout 10 import -window "$1" "$2" 2>&1) || [[ -n "$error" ]]; then
    echo "drive: could not photograph window $1: ${error:-no answer in 10 s}" >&2
    return 1
  fi
}

# Photographs the window until two pictures in a row are the same and not of
# one colour: its first paint is done.
photograph_painted() { # id png
  local previous="" now try
  for try in $(seq 50); do
    photograph "$1" "$2" || return 1
    now=$(identify -format '%# %k' "$2" 2>&1) || {
      echo "drive: could not read $2: $now" >&2
      return 1
    }
    [[ "$now" == "$previous" && "${now#* }" -gt 1 ]] && return 0
    previous=$now
    sleep 0.1
  done
  screen_report "window $1 did not finish painting ($try pictures)"
  return 1
}

# Makes record_command_line.exe, copied to C:\Browser, the opener of .htm
# pages in the prefix (the `wine` array runs in it), with any further
# registry lines given; the file it imported from is removed again.
register_recording_browser() { # drive_c recorder [more .reg lines]
  local reg="$1/recording-browser.reg" status=0
  mkdir -p "$1/Browser"
  cp "$2" "$1/Browser/"
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<REG
Windows Registry Editor Version 5.00

[HKEY_CLASSES_ROOT\\.htm]
@="htmlfile"

[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]
@="\\"C:\\\\Browser\\\\record_command_line.exe\\" \\"%1\\""
${3:-}
REG
  } >"$reg"
  timeout 60 "${wine[@]}" regedit /S 'C:\recording-browser.reg' </dev/null >/dev/null 2>&1 || status=$?
  rm -f "$reg"
  return "$status"
}
