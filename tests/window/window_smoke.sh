#!/bin/bash
# The game in a real window, on a virtual X server of its own, played from a fresh save
# the way a player would: the splash and the loading bar go by, the opening story is
# clicked through with the mouse, the profile name is typed on the keyboard, and the
# start button leads to the timeline. Screenshots of the window's own pixels must show
# drawn frames; the window is then closed through its close protocol, and the save store,
# read back by the headless game, must show that the timeline was reached and that
# quitting went through the background sequence.
#
# usage: window_smoke.sh LUMORA CLOSE_WINDOW OUT_DIR
#   LUMORA        the built game
#   CLOSE_WINDOW  the helper that sends a window WM_DELETE_WINDOW (CloseWindow.cpp)
#   OUT_DIR       where the screenshots go (opening.png, profile.png, timeline.png)
# Exits with 77, which CTest counts as skipped, when Xvfb, xdotool or ImageMagick is
# missing.
set -u

if [ $# -ne 3 ]; then
  echo "usage: $0 LUMORA CLOSE_WINDOW OUT_DIR" >&2
  exit 2
fi
lumora=$1
close_window=$2
out=$3

for tool in Xvfb xdotool xwininfo import identify compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/install-deps installs it)"
    exit 77
  fi
done

# Every wait polls against this many seconds since the start, so a run that hangs fails
# well before CTest's own time-out would kill the script and its trap with it.
readonly DEADLINE=80
# The design size of the world the game draws: 640 points wide, origin bottom-left.
readonly DESIGN_WIDTH=640
readonly DESIGN_HEIGHT=1136
# Where the layouts put what is clicked (res/OpScene.csb, res/ProfileLayer.csb; the
# headless "tree" command reports the boxes). The opening's OK and start buttons and the
# profile editor's OK button all cover this point.
readonly BUTTON_X=320 BUTTON_Y=337
readonly NAME_FIELD_X=180 NAME_FIELD_Y=979
readonly SECOND_ICON_X=320 SECOND_ICON_Y=820
readonly PLAYER_NAME=window
# The tap sound of every button on the way.
readonly TAP_SOUND='I/sound: play:.*/se_tap\.'
readonly CLOSE_SOUND='I/sound: play:.*/se_close\.'

tmp=$(mktemp -d) || exit 1
log=$tmp/game.log
xvfb_pid=""
game_pid=""

stop() {  # stop PID: TERM, then KILL if it has not gone after two seconds
  local pid=$1 i
  kill "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  [ -n "$game_pid" ] && stop "$game_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$log" ]; then
    echo "--- the game's log, last lines:" >&2
    tail -n 30 "$log" >&2
  fi
  exit 1
}

seen() { grep -aqE "$1" "$log"; }
count() { grep -acE "$1" "$log" || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
game_running() { kill -0 "$game_pid" 2>/dev/null; }

check_deadline() {
  [ "$SECONDS" -lt "$DEADLINE" ] || fail "still $1 after ${DEADLINE} s"
}

# wait_for PATTERN SECONDS WHAT: until a line of the game's log matches PATTERN.
wait_for() {
  local end=$((SECONDS + $2))
  until seen "$1"; do
    game_running || fail "the game ended while waiting for $3"
    [ "$SECONDS" -le "$end" ] || fail "no $3 within $2 s"
    check_deadline "waiting for $3"
    sleep 0.1
  done
}

# click X Y: a left click at the design point X, Y, placed in the window as the game's
# fixed-width policy places it (the width fills the window; y runs up from the bottom).
click() {
  local at
  at=$(awk -v x="$1" -v y="$2" -v w="$win_width" -v h="$win_height" -v dw="$DESIGN_WIDTH" \
    'BEGIN { s = w / dw; printf "%d %d", x * s + 0.5, h - y * s + 0.5 }')
  # shellcheck disable=SC2086 # two numbers
  xdotool mousemove --window "$wid" $at click 1 || fail "xdotool could not click at $at"
}

# click_until X Y TRIES WHAT CONDITION...: clicks at X, Y until CONDITION holds, giving
# each click a second to show; a click that lands during a fade does nothing, so it is
# repeated, at most TRIES times.
click_until() {
  local x=$1 y=$2 tries=$3 what=$4 i j
  shift 4
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    game_running || fail "the game ended before $what"
    check_deadline "clicking for $what"
    click "$x" "$y"
    for ((j = 0; j < 10; j++)); do
      "$@" && return 0
      sleep 0.1
    done
  done
  "$@" || fail "$what: nothing after $tries clicks"
}

# screenshot NAME: the window's pixels as they are on the X server, into OUT_DIR/NAME.png;
# the picture must be the window's size and hold a drawn frame, not a flat fill.
screenshot() {
  local file=$out/$1.png w h colours deviation
  import -silent -window "$wid" "$file" || fail "import could not take $file"
  read -r w h colours deviation < <(identify -format '%w %h %k %[fx:standard_deviation]\n' "$file")
  [ -n "$deviation" ] || fail "identify could not read $file"
  if [ "$w" != "$win_width" ] || [ "$h" != "$win_height" ]; then
    fail "$file is ${w}x$h, the window ${win_width}x$win_height"
  fi
  [ "$colours" -ge 32 ] || fail "$file is blank: $colours colours"
  awk -v d="$deviation" 'BEGIN { exit !(d >= 0.03) }' ||
    fail "$file is nearly flat: standard deviation $deviation"
  echo "screenshot $file: ${w}x$h, $colours colours"
}

mkdir -p "$out" || exit 1
rm -f "$out"/*.png
mkdir -p "$tmp/home" "$tmp/save" "$tmp/runtime"
chmod 700 "$tmp/runtime"

# A virtual X server on a free display; it writes the display's number when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1600x24 -nolisten tcp 3>"$tmp/display" \
  >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
until grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  [ "$SECONDS" -lt 10 ] || fail "Xvfb gave no display within 10 s"
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY
unset XAUTHORITY

# Nothing of the user's: a clean environment with homes of its own, the X11 driver on
# this display, SDL's silent audio device, and no session bus (notifications fall back).
game_env=(env -i "PATH=$PATH" "LANG=C.UTF-8" "HOME=$tmp/home"
  "XDG_DATA_HOME=$tmp/home/.local/share" "XDG_CONFIG_HOME=$tmp/home/.config"
  "XDG_STATE_HOME=$tmp/home/.local/state" "XDG_CACHE_HOME=$tmp/home/.cache"
  "XDG_RUNTIME_DIR=$tmp/runtime" "DISPLAY=$DISPLAY" "SDL_VIDEODRIVER=x11"
  "SDL_AUDIODRIVER=dummy")
# A sanitizer build's options, and its choice of SDL's own software drawing
# (tests/window/CMakeLists.txt), go through.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TSAN_OPTIONS SDL_RENDER_DRIVER \
  SDL_FRAMEBUFFER_ACCELERATION; do
  if [ -n "${!name:-}" ]; then
    game_env+=("$name=${!name}")
  fi
done

"${game_env[@]}" "$lumora" --save-dir "$tmp/save" >"$tmp/game.out" 2>"$log" &
game_pid=$!

# The window, waited for a second at a time while the game runs, twenty at most.
wid=""
for ((i = 0; i < 20; i++)); do
  game_running || fail "the game ended before its window opened"
  wid=$(timeout 1 xdotool search --sync --onlyvisible --name '^Lumora$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
done
[ -n "$wid" ] || fail "no window named Lumora within 20 s"
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
win_width=${WIDTH:-0}
win_height=${HEIGHT:-0}
echo "window $wid: ${win_width}x$win_height after $SECONDS s"
# Portrait at the design's aspect ratio, as the window opens.
awk -v w="$win_width" -v h="$win_height" -v dw="$DESIGN_WIDTH" -v dh="$DESIGN_HEIGHT" \
  'BEGIN { r = (w * dh) / (h * dw); exit !(h > w && r > 0.99 && r < 1.01) }' ||
  fail "the window is ${win_width}x$win_height, not portrait at ${DESIGN_WIDTH}:$DESIGN_HEIGHT"

# The splash (2.5 s) and the loading bar lead to the opening on a first start; its first
# page has faded in once it counts itself.
wait_for 'I/opening: progress:1' 40 "first page of the opening"
echo "opening after $SECONDS s"
screenshot opening

# Taps show the next pages at once, up to the page with the OK button (taps then stop).
click_until "$BUTTON_X" "$BUTTON_Y" 8 "the opening's second and third pages" \
  seen 'I/opening: progress:3'
taps=$(count "$TAP_SOUND")
click_until "$BUTTON_X" "$BUTTON_Y" 5 "the opening's OK button" more_than "$TAP_SOUND" "$taps"

# The profile editor: a new name on the keyboard, the second icon, OK.
click_until "$NAME_FIELD_X" "$NAME_FIELD_Y" 5 "the name field taking the keyboard" \
  seen 'editBoxEditingDidBegin'
xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "$PLAYER_NAME"
xdotool key Return
wait_for "editBoxReturn00:$PLAYER_NAME\$" 5 "name \"$PLAYER_NAME\" typed into the name field"
screenshot profile
taps=$(count "$TAP_SOUND")
click_until "$SECOND_ICON_X" "$SECOND_ICON_Y" 5 "the profile editor's second icon" \
  more_than "$TAP_SOUND" "$taps"
taps=$(count "$TAP_SOUND")
click_until "$BUTTON_X" "$BUTTON_Y" 5 "the profile editor's OK button" \
  more_than "$TAP_SOUND" "$taps"

# The pages after the profile (taps skip them) up to the last, with the start button.
click_until "$BUTTON_X" "$BUTTON_Y" 12 "the opening's last page" seen 'I/opening: progress:6'
taps=$(count "$TAP_SOUND")
click_until "$BUTTON_X" "$BUTTON_Y" 5 "the start button" more_than "$TAP_SOUND" "$taps"

# The timeline starts its music once its fade-in is over; no more clicks from here.
wait_for 'I/sound: play:.*/bgm_timeline\.' 15 "timeline music"
echo "timeline after $SECONDS s"
sleep 1  # the first post's notice settles
screenshot timeline
differing=$(compare -metric AE "$out/opening.png" "$out/timeline.png" null: 2>&1 >/dev/null)
awk -v d="$differing" -v n="$((win_width * win_height))" 'BEGIN { exit !(d + 0 > n / 10) }' ||
  fail "timeline.png hardly differs from opening.png ($differing pixels)"

# A narrower window, so a taller screen at the design width: the screen follows at once,
# the header's blue status strip at the top (a screen that did not follow leaves a black
# band there), then back to the first size.
first_width=$win_width
first_height=$win_height
win_width=$((win_width * 3 / 4))
xdotool windowsize "$wid" "$win_width" "$win_height" || fail "xdotool could not resize the window"
sleep 1
screenshot taller
# (The first post's notice still dims the screen: the strip shows as a dark blue.)
read -r red blue < <(convert "$out/taller.png" -crop 1x1+20+4 -format '%[fx:int(255*r)] %[fx:int(255*b)]\n' info:)
[ "$blue" -ge 80 ] && [ "$blue" -gt $((red + 40)) ] ||
  fail "taller.png: the top of the window is not the header's blue (red $red, blue $blue)"
win_width=$first_width
win_height=$first_height
xdotool windowsize "$wid" "$win_width" "$win_height" || fail "xdotool could not resize the window"
sleep 1

# The keyboard, through the window: Esc closes the first post's notice, F11 and Alt+Enter
# switch full screen on and off.
closes=$(count "$CLOSE_SOUND")
xdotool key Escape
wait_for_more() {  # wait_for_more REGEX COUNT SECONDS WHAT
  local end=$((SECONDS + $3))
  until [ "$(count "$1")" -gt "$2" ]; do
    [ "$SECONDS" -le "$end" ] || fail "no $4 within $3 s"
    sleep 0.1
  done
}
wait_for_more "$CLOSE_SOUND" "$closes" 5 "notice closed by Esc"
fullscreens=$(count 'I/Window: fullscreen on')
xdotool key F11
wait_for_more 'I/Window: fullscreen on' "$fullscreens" 5 "full screen after F11"
windowed=$(count 'I/Window: fullscreen off')
xdotool key alt+Return
wait_for_more 'I/Window: fullscreen off' "$windowed" 5 "the window back after Alt+Enter"
sleep 0.5
screenshot keys

# A second copy on the same save says so in a message box of its own and ends with
# exit code 2; its OK button sits at the bottom centre of the box.
"${game_env[@]}" "$lumora" --save-dir "$tmp/save" >"$tmp/second.out" 2>"$tmp/second.log" &
second_pid=$!
box=""
end=$((SECONDS + 10))
while [ -z "$box" ] && [ "$SECONDS" -le "$end" ]; do
  kill -0 "$second_pid" 2>/dev/null || break
  for w in $(xwininfo -root -children 2>/dev/null | awk '/"Lumora"/ {print $1}'); do
    [ "$((w))" -ne "$wid" ] && box=$((w))
  done
  [ -n "$box" ] || sleep 0.2
done
[ -n "$box" ] || fail "the second copy showed no message box: $(cat "$tmp/second.log")"
eval "$(xdotool getwindowgeometry --shell "$box" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
import -window "$box" "$out/second_copy.png" 2>/dev/null
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 27)) click 1
end=$((SECONDS + 10))
while kill -0 "$second_pid" 2>/dev/null; do
  [ "$SECONDS" -le "$end" ] || fail "the second copy did not end after its message box"
  sleep 0.1
done
wait "$second_pid"
status=$?
[ "$status" -eq 2 ] || fail "the second copy ended with exit code $status, not 2"
grep -q "already running" "$tmp/second.log" || fail "the second copy did not say why"
game_running || fail "the first copy ended when the second started"
echo "a second copy was told and ended after $SECONDS s"

# Close the window as its close button would; quitting runs the background sequence.
"$close_window" "$wid" || fail "the window could not be asked to close"
end=$((SECONDS + 20))
while game_running; do
  [ "$SECONDS" -le "$end" ] || fail "the game did not end within 20 s of closing its window"
  sleep 0.1
done
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with exit code $status after its window closed"
if seen '^E/'; then
  fail "the game logged errors: $(grep -a '^E/' "$log" | head -n 5)"
fi

# The window's place, kept for the next launch in the XDG state directory.
placement="$tmp/home/.local/state/lumora/window.txt"
[ -f "$placement" ] || fail "the window's size and place were not kept in $placement"
grep -qE '^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$' "$placement" ||
  fail "$placement does not hold \"x y width height\": $(cat "$placement")"
read -r _ _ kept_width kept_height <"$placement"
[ "$kept_width" -eq "$win_width" ] && [ "$kept_height" -eq "$win_height" ] ||
  fail "kept ${kept_width}x$kept_height, the window was ${win_width}x$win_height"

# What the windowed run left in the save store, read by the headless game.
replies=$(printf '%s\n' 'get show_opening' 'get time_line0' 'get user_name' 'get user_icon' \
  'get background_time' | "${game_env[@]}" "$lumora" --headless --save-dir "$tmp/save" \
  2>"$tmp/headless.log") || fail "the headless game could not read the save: $(cat "$tmp/headless.log")"
expect() {  # expect REGEX WHAT: one reply line matches REGEX
  grep -qE "$1" <<<"$replies" || fail "the save store does not show $2:"$'\n'"$replies"
}
expect '"key":"show_opening","type":"bool","value":true' "the opening as seen"
expect '"key":"time_line0","type":"string","value":"[^"]' "the timeline's first post"
expect "\"key\":\"user_name\",\"type\":\"string\",\"value\":\"$PLAYER_NAME\"" "the typed name"
expect '"key":"user_icon","type":"int","value":2}' "the second icon"
expect '"key":"background_time","type":"int","value":[1-9]' "the quit's background time"

echo "passed in $SECONDS s"
