#!/usr/bin/env bash
# The game in a real X window on Xvfb, with no window manager to keep its size: a window resized
# from outside lays the game out for its new shape and a click lands on what is drawn; a window
# destroyed from outside, or a display that goes away, ends the game with status 0 and what the
# child changed saved. real-window.sh PROGRAM
set -uo pipefail
program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "real-window: needs $tool (scripts/deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d /tmp/pomerle-window-XXXXXX)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "real-window: FAILED: $*"; [ -f "$work/game.log" ] && sed 's/^/  | /' "$work/game.log"; failed=1; }

# A display of its own on a free number.
start_display() {
  : >"$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1200x1100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
}

# Starts the game (arguments: its options) and finds its window (by class: with the Java host
# in the process its title is UTF-8 text, which xdotool's name search does not read).
start_game() {
  SDL_AUDIODRIVER=dummy "$program" --data-dir "$work/data" "$@" >"$work/game.log" 2>&1 &
  game=$!
  window=$(timeout 30 xdotool search --sync --class pomerle | head -1)
}

# The game's exit status, waiting at most 20 s.
game_status() {
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  wait "$game"
  local status=$?
  game=""
  return $status
}

start_display

# 1. Resized to 800 x 700 on the home screen, then a click where the start button is drawn in
#    the new shape (the lower middle: 1097 x 960 design units, 0.73 pixels a unit) reaches it.
cat >"$work/resize.script" <<'SCRIPT'
wait until visible Button_start 30
wait 1
shot home-ready
wait until visible SelectRoleForm 30
expect scene 3
SCRIPT
start_game --no-java --script "$work/resize.script" --shots "$work/shots"
for _ in $(seq 300); do [ -f "$work/shots/home-ready.png" ] && break; sleep 0.1; done
xdotool windowsize "$window" 800 700
sleep 2
xdotool mousemove --window "$window" 400 480 click 1
game_status
status=$?
[ $status -eq 0 ] || fail "a click on the start button after the resize did not reach it (status $status)"
grep -q "the screen is now 800 x 700" "$work/game.log" || fail "the resize was not followed"

# 2. The music button tapped off, then the window destroyed: status 0, the setting kept.
rm -rf "$work/data"
start_game --no-java
# Until the home screen takes the tap (it loads first): each tap that lands writes the setting.
for _ in $(seq 20); do
  sleep 1
  grep -q '"IS_SOUND_ON"' "$work/data/settings.json" 2>/dev/null && break
  xdotool mousemove --window "$window" 360 862 click 1
done
sleep 0.5
xdotool windowclose "$window"
game_status
status=$?
[ $status -eq 0 ] || fail "a destroyed window ended the game with status $status"
grep -Eq "the window was closed from outside|the window was destroyed while" "$work/game.log" ||
  fail "the closed window was not noticed"
grep -q '"IS_SOUND_ON": *false' "$work/data/settings.json" 2>/dev/null || fail "the music setting was not saved"

# 3. With the Java host's grown-ups' gate open (its window toolkit sets error handlers of its own,
#    which ignore every error), the window destroyed: status 0 again, the gate closed with the game.
start_game
for _ in $(seq 20); do
  sleep 1
  grep -q "asking a grown-up\|no pomerle-host.jar\|no Java host" "$work/game.log" && break
  xdotool mousemove --window "$window" 80 862 click 1
done
sleep 1
xdotool windowclose "$window"
game_status
status=$?
[ $status -eq 0 ] || fail "a destroyed window with the gate open ended the game with status $status"
grep -Eq "the window was closed from outside|the window was destroyed while" "$work/game.log" ||
  fail "the closed window was not noticed with the gate open"
if grep -q "Java host from" "$work/game.log"; then
  grep -q "asking a grown-up" "$work/game.log" || fail "the share button did not open the gate"
fi

# 4. The display goes away under the game: status 0.
start_game --no-java
sleep 3
kill "$xvfb"
xvfb=""
game_status
status=$?
[ $status -eq 0 ] || fail "a lost display ended the game with status $status"
grep -q "connection to the display was lost" "$work/game.log" || fail "the lost display was not said"

[ $failed -eq 0 ] && echo "real-window: resized, closed and lost windows all end well"
exit $failed
