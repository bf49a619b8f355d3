#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine in a
# Japanese locale (ANSI code page 932, as on the target systems).
# On a desktop the window appears there and the script ends with the program.
# Without a display the program runs on a private Xvfb display: the script
# photographs its window to build/screenshots/main-window.png, opens the about
# box from the Help menu and photographs it to build/screenshots/about-box.png,
# and closes both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh windows

wine_run=build/windows/wine-run
program=build/windows/tintframe.exe
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

if [[ -n "${DISPLAY:-}" ]]; then
  "$wine_run" --start
  "$wine_run" "$program"
  exit 0
fi

"$wine_run" --start --headless
trap '"$wine_run" --stop' EXIT
DISPLAY="$("$wine_run" --show-display)"
export DISPLAY
source scripts/lib/drive.sh
fail() {
  echo "run: $*" >&2
  exit 1
}

"$wine_run" "$program" &
program_pid=$!
window=$(wait_window 60 "$program_pid" '^Orvenna Tintframe$') || fail "The main window did not appear."
mkdir -p build/screenshots
shot=build/screenshots/main-window.png
photograph_painted "$window" "$shot" || fail "The main window could not be photographed."
echo "The main window is running on the private display ${DISPLAY}; its screenshot: ${shot}"

# ヘルプ → バージョン情報, by its access keys, as a user would.
choose_menu_item "$program_pid" "$window" h a || fail "The Help menu did not open."
about=$(wait_window 10 "$program_pid" '^バージョン情報$') || fail "The about box did not open."
about_shot=build/screenshots/about-box.png
photograph_painted "$about" "$about_shot" || fail "The about box could not be photographed."
echo "The about box's screenshot: ${about_shot}"
# OK has the focus: Enter closes the box.
answer_box "$program_pid" '^バージョン情報$' Return || fail "The about box did not close."

# Closed as a user closes it, through ファイル → 終了.
close_program "$program_pid" "$window" f x || fail "The program did not close."
echo "Closed."
