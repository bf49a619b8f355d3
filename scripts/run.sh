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

"$wine_run" "$program" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Orvenna Tintframe$' | head -n 1)
# Let the first paint finish before the photograph.
sleep 1
mkdir -p build/screenshots
shot=build/screenshots/main-window.png
import -window "$window" "$shot"
echo "The main window is running on the private display ${DISPLAY}; its screenshot: ${shot}"

# ヘルプ → バージョン情報, by its access keys, as a user would.
about=""
for _ in 1 2 3; do
  xdotool windowfocus --sync "$window" key --clearmodifiers alt+h 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers a
  about=$(timeout 5 xdotool search --sync --onlyvisible --name '^バージョン情報$' | head -n 1) && break
  xdotool key --clearmodifiers Escape Escape
done
if [[ -z "$about" ]]; then
  echo "The about box did not open." >&2
  exit 1
fi
sleep 1
about_shot=build/screenshots/about-box.png
import -window "$about" "$about_shot"
echo "The about box's screenshot: ${about_shot}"
# OK has the focus: Enter closes the box.
xdotool windowfocus --sync "$about" key --clearmodifiers Return
timeout 5 bash -c "while xdotool search --onlyvisible --name '^バージョン情報\$' >/dev/null; do sleep 0.2; done"

# Closed as a user closes it, so the program ends the ordinary way; a key
# sent while the window is still settling may be lost, so ask again.
for _ in 1 2 3 4; do
  xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
  if timeout 5 tail --pid="$program_pid" -f /dev/null; then
    echo "Closed."
    exit 0
  fi
done
echo "The program did not close." >&2
exit 1
