#!/usr/bin/env bash
# Runs the design program (its scripted build) under openbox on a private
# 1024x768 X server and checks the windows' frames as the window manager put
# them: every frame within the screen's work area at the start with the run
# notes shown and after Manufacturing Outputs opens; the notes its first
# table shows beside it, covering none of it; the drawing window's
# frame where it was after Draws made while it was minimised or maximised;
# a drawing window closed by its user leaves no defunct process behind; the
# drawing program ends with the design program; the drawing program's inputs
# dialog in front of the drawing; the message window that tells at start
# that the log cannot be written in front of the drawing and, at a first
# start, beside it, covering none of it. Both programs must
# end by themselves with no sanitizer report (in a sanitizer build) but the
# suppressed ones.
#
# Every check fails where it cannot measure: a tool, the work area, a window
# or a frame that cannot be read is a failure, never a pass.
#
# usage: window-places.sh <cindrel_scripted>   (the drawing program beside it)
# Exit: 0 passed, 1 failed.
set -u

source_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
suppressions="$source_folder/../../scripts/lsan-suppressions.txt"

for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAILED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done
# The waits go by the clock.
[ -n "${EPOCHREALTIME:-}" ] || { echo "FAILED: this check needs bash 5 or later"; exit 1; }
# The processes are read from /proc: the check of the drawing programs' ends
# needs no other tool.
[ -r /proc/self/stat ] || { echo "FAILED: /proc is not mounted; the programs' processes cannot be read"; exit 1; }
[ -r "$suppressions" ] || { echo "FAILED: no sanitizer suppressions at $suppressions"; exit 1; }
program=${1:?usage: window-places.sh <cindrel_scripted>}
bin=$(cd "$(dirname "$program")" && pwd)
program="$bin/$(basename "$program")"
[ -x "$program" ] && [ -x "$bin/vantrope" ] || { echo "FAILED: no program at $program, or no vantrope beside it"; exit 1; }

work=$(mktemp -d)
xvfb_pid="" wm_pid="" program_pid="" alone_pid=""
children=()

# The state and parent of a process, from /proc/<pid>/stat, into "state" and
# "parent"; the command name in brackets may hold blanks and brackets
# itself, so the line is cut at the last one.
processState() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  state=${stat%% *}
  stat=${stat#* }
  parent=${stat%% *}
}
# The children of a process: "pid state name" a line, read in one pass.
childrenOf() {
  cat /proc/[0-9]*/stat 2>/dev/null | awk -v parent="$1" '{
    first = index($0, "("); last = length($0)
    while (last > first && substr($0, last, 1) != ")") last--
    split(substr($0, last + 2), field, " ")
    if (field[2] == parent) print $1, field[1], substr($0, first + 1, last - first - 1)
  }'
}
# The drawing programs running under the design program.
drawingPrograms() { childrenOf "$program_pid" | awk '$3 == "vantrope" && $2 != "Z" { print $1 }'; }
# Exited: each process gone, or a zombie.
haveExited() {
  local pid state parent
  for pid in "$@"; do
    processState "$pid" && [ "$state" != Z ] && return 1
  done
  return 0
}
# Ended: gone, or a zombie that is no longer the design program's to reap.
hasEnded() {
  local state parent
  processState "$1" || return 0
  [ "$state" = Z ] && [ "$parent" != "$program_pid" ]
}

cleanup() {
  # The drawing programs first (the design program started them), then the
  # design program, the window manager and the X server: all started here.
  if [ -n "$program_pid" ]; then
    local pid state name
    while read -r pid state name; do children+=("$pid"); done < <(childrenOf "$program_pid")
  fi
  for pid in "${children[@]}" $alone_pid $program_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    for ((i = 0; i < 30; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# Ends the check at once, for a failure that leaves nothing else to measure.
giveUp() {
  fail "$*"
  echo "--- design program's output"
  tail -20 "$work/program.log" 2>/dev/null
  exit 1
}

# Waits (up to $1 tenths of a second, by the clock however long each try
# takes) until the command in the remaining arguments succeeds.
now() { local t=${EPOCHREALTIME//[!0-9]/}; echo $((10#$t / 100000)); }
waitFor() {
  local deadline=$(($(now) + $1)); shift
  until "$@" >/dev/null 2>&1; do
    (($(now) < deadline)) || return 1
    sleep 0.1
  done
}
isNumber() { [[ $1 =~ ^-?[0-9]+$ ]]; }

# A free display, chosen by the server.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
waitFor 50 test -s "$work/display" || giveUp "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wmRunning() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
waitFor 100 wmRunning || giveUp "openbox did not start: $(tail -1 "$work/openbox.log")"

# The work area: the screen less the window manager's panels. The window
# manager sets it a moment after it announces itself; until then there is
# nothing to check the frames against.
workArea() {
  local values
  values=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = //p' | tr -d ' ')
  IFS=, read -r areaX areaY areaW areaH _ <<<"$values"
  isNumber "$areaX" && isNumber "$areaY" && isNumber "$areaW" && isNumber "$areaH" && ((areaW > 0 && areaH > 0))
}
areaX="" areaY="" areaW="" areaH=""
waitFor 100 workArea || giveUp "the window manager set no work area of four numbers: \"$(xprop -root _NET_WORKAREA 2>&1)\""
workArea

# The program folder and a user of its own, as an installed program's.
mkdir -p "$work/program" "$work/user"
chmod 700 "$work/user"
for file in Cindrel.def PinsE.dat PinsM.dat; do cp "$bin/$file" "$work/program/"; done
ln -s "$bin/vantrope" "$work/program/vantrope"
cat >"$work/script.txt" <<EOF
program-folder $work/program
check frmDisclaimer chkDebugMode 1
click frmDisclaimer cmdAgree 1
click frmMain cmdNext
click frmMain cmdFinished
menu frmMain mnuDraw
wait-file $work/minimised
menu frmMain mnuDraw
menu frmMain mnuDraw
menu frmMain mnuDraw
menu frmMain mnuDraw
save-text frmMain txtNumTeeth $work/drawn
wait-file $work/maximised
menu frmMain mnuDraw
menu frmMain mnuDraw
save-text frmMain txtNumTeeth $work/drawn-again
wait-file $work/closed
menu frmMain mnuDraw
click frmMisc cmdClose
menu frmMain mnuMFGOutputs
menu frmMFGOutputs mnuViewGrid
wait-file $work/checked
close frmMFGOutputs
menu frmMain mnuMFGOutputs
save-text frmMFGOutputs txtMFGNotes $work/reopened
wait-file $work/checked-again
close frmMFGOutputs
answer-checkable 7 1
menu frmMain mnuFilePrintPreview
menu frmMain mnuWindowNotes
menu frmMain mnuConvertHardness
save-text frmMain txtNumTeeth $work/opened
wait-file $work/end
answer-message 7
close frmMain
EOF
# Sanitizer reports of both programs, and of the drawing programs the design
# program starts, go to files of their own: none may be written. Only the
# listed suppressions are taken, and their use is not reported.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/sanitizer"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0"
(
  export QT_QPA_PLATFORM=xcb HOME="$work/user" XDG_CONFIG_HOME="$work/user/config" \
    XDG_DATA_HOME="$work/user/data" XDG_RUNTIME_DIR="$work/user" \
    GEARSUITE_REGISTRY="$work/user/registry.sqlite3" CINDREL_TEST_SCRIPT="$work/script.txt"
  # The drawing programs it starts write their log where they run.
  cd "$work/program" && exec "$program"
) >"$work/program.log" 2>&1 &
program_pid=$!

# The frame of a window: "x y width height" from the client's place and the
# frame extents the window manager set; fails unless all are numbers.
frameOf() {
  local info extents x y w h l r t b
  [ -n "$1" ] || return 1
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r l r t b <<<"$extents"
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  for value in "$l" "$r" "$t" "$b" "$x" "$y" "$w" "$h"; do isNumber "$value" || return 1; done
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# The area two frames "x y width height" share, in pixels.
sharedArea() {
  local ax ay aw ah bx by bw bh w h
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  w=$(((ax + aw < bx + bw ? ax + aw : bx + bw) - (ax > bx ? ax : bx)))
  h=$(((ay + ah < by + bh ? ay + ah : by + bh) - (ay > by ? ay : by)))
  ((w > 0 && h > 0)) && echo $((w * h)) || echo 0
}

windowNamed() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] && echo "$id"
}

# The windows the window manager frames, and whether one is shown.
managedWindows() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/^_NET_CLIENT_LIST(WINDOW): window id # //p' | tr -d ','; }
isShown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Every shown window the window manager frames has its whole frame in the
# work area; the windows named after the first argument must be among them.
checkAllFrames() {
  local when=$1 id name frame fx fy fw fh checked="|" ids
  shift
  ids=$(managedWindows)
  [ -n "$ids" ] || { fail "$when: the window manager lists no windows"; return; }
  for id in $ids; do
    isShown "$id" || continue
    name=$(xdotool getwindowname "$id" 2>/dev/null) || name="(window $id)"
    if ! frame=$(frameOf "$id"); then
      isShown "$id" && fail "$when: the frame of \"$name\" could not be read"
      continue
    fi
    read -r fx fy fw fh <<<"$frame"
    if ((fx < areaX || fy < areaY || fx + fw > areaX + areaW || fy + fh > areaY + areaH)); then
      fail "$when: \"$name\" has its frame at $fx,$fy ${fw}x$fh, outside $areaX,$areaY ${areaW}x$areaH"
    fi
    checked+="$name|"
  done
  for name in "$@"; do
    [[ $checked == *"|$name|"* ]] || fail "$when: \"$name\" was not among the shown windows whose frames were checked"
  done
}

# The design program's children in state Z: drawing programs that ended and
# were never reaped.
defunctChildren() { childrenOf "$program_pid" | awk '$2 == "Z"'; }
noDefunctChild() { [ -z "$(defunctChildren)" ]; }

# A Qt without its X11 platform plugin cannot run here at all.
sleep 1
if ! kill -0 "$program_pid" 2>/dev/null && grep -q "platform plugin" "$work/program.log"; then
  giveUp "Qt has no X11 platform plugin here: $(grep -m1 "platform plugin" "$work/program.log")"
fi
for window in Notes Cindrel Vantrope; do
  waitFor 300 windowNamed "$window" || fail "\"$window\" was not shown"
done
# The window manager frames a window just after it is shown; a place asked
# for before that is taken once the frame is known.
sleep 1
checkAllFrames "at the start" Notes Cindrel Vantrope

# Each Draw ends the drawing program it started and starts it again; the
# new one opens where the last one was, also when that one was minimised or
# maximised. drawsLeaveTheFrame <state> <go file> <done file> lets the Draws
# waiting for the go file run, finds the drawing window again and checks its
# frame.
drawsLeaveTheFrame() {
  local state=$1 now
  touch "$work/$2"
  waitFor 600 test -e "$work/$3" || fail "the Draws made while the drawing window was $state did not end"
  drawing=""
  waitFor 100 windowNamed Vantrope && drawing=$(windowNamed Vantrope)
  [ -n "$drawing" ] || { fail "no drawing window after the Draws made while it was $state"; return; }
  sleep 0.5
  if ! now=$(frameOf "$drawing"); then
    fail "the drawing window's frame could not be read after the Draws made while it was $state"
  elif [ "$before" != "$now" ]; then
    fail "the drawing window's frame moved from $before to $now after Draws made while it was $state"
  fi
}
drawing=$(windowNamed Vantrope)
before=""
[ -n "$drawing" ] && before=$(frameOf "$drawing")
if [ -z "$before" ]; then
  fail "no drawing window, or no frame of it, after Draw"
  touch "$work/minimised" "$work/maximised" "$work/closed"
else
  xdotool windowminimize "$drawing"
  hasState() { xprop -id "$drawing" _NET_WM_STATE | grep -q "$1"; }
  waitFor 30 hasState _NET_WM_STATE_HIDDEN || fail "the drawing window was not minimised"
  drawsLeaveTheFrame minimised minimised drawn
  checkAllFrames "after the Draws" Cindrel Vantrope
  # Maximised by a double click on its title bar.
  read -r fx fy fw fh <<<"$before"
  xdotool mousemove --sync $((fx + fw / 2)) $((fy + 8)) click --repeat 2 --delay 80 1
  maximised() { hasState _NET_WM_STATE_MAXIMIZED_VERT && hasState _NET_WM_STATE_MAXIMIZED_HORZ; }
  if waitFor 30 maximised; then
    drawsLeaveTheFrame maximised maximised drawn-again
  else
    fail "the drawing window was not maximised by a double click on its title bar"
    touch "$work/maximised"
    waitFor 600 test -e "$work/drawn-again"
  fi

  # The drawing window closed by its user (Alt+F4, through the window
  # manager): its program ends and the design program reaps it.
  drawing=$(windowNamed Vantrope)
  closing=$(drawingPrograms)
  if [ -z "$drawing" ] || [ -z "$closing" ]; then
    fail "no drawing window, or no drawing program under the design program, to close"
  else
    xdotool windowactivate --sync "$drawing" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    if ! waitFor 100 bash -c "! xdotool search --onlyvisible --name '^Vantrope\$'"; then
      fail "the drawing window did not close on Alt+F4"
    elif ! waitFor 100 haveExited $closing; then
      fail "the drawing program did not end when its window closed on Alt+F4"
    elif ! waitFor 50 noDefunctChild; then
      fail "the drawing program closed with Alt+F4 was left defunct under the design program: $(defunctChildren | tr '\n' ' ')"
    fi
  fi
  touch "$work/closed"
fi

# Manufacturing Outputs, opened over the main window, the first time and
# again; then the print preview (as tall as the screen), the gear set's
# notes and the hardness converter.
if waitFor 300 windowNamed "Manufacturing Outputs"; then
  sleep 1
  checkAllFrames "with Manufacturing Outputs open" "Manufacturing Outputs"
  # The first table's notes, the notes window closed before: beside the
  # sheet, covering none of it.
  if waitFor 100 windowNamed Notes && sheetFrame=$(frameOf "$(windowNamed "Manufacturing Outputs")") \
    && notesFrame=$(frameOf "$(windowNamed Notes)"); then
    shared=$(sharedArea "$sheetFrame" "$notesFrame")
    ((shared == 0)) || fail "the notes of the first table ($notesFrame) cover $shared pixels of the manufacturing sheet ($sheetFrame)"
  else
    fail "the notes of the first table were not shown, or the frames of the notes and the manufacturing sheet could not be read"
  fi
else
  fail "\"Manufacturing Outputs\" was not shown"
fi
touch "$work/checked"
if waitFor 300 test -e "$work/reopened"; then
  sleep 1
  checkAllFrames "with Manufacturing Outputs open again" "Manufacturing Outputs"
else
  fail "\"Manufacturing Outputs\" was not opened again"
fi
touch "$work/checked-again"
opened=("Cindrel Print Preview" "Notes For This Gear Set" "hardness converter")
if waitFor 300 test -e "$work/opened"; then
  for window in "${opened[@]}"; do
    waitFor 100 windowNamed "$window" || fail "\"$window\" was not shown"
  done
  sleep 1
  checkAllFrames "with the print preview, the gear set's notes and the hardness converter open" "${opened[@]}"
else
  fail "the print preview, the gear set's notes and the hardness converter were not opened"
fi

# The drawing program the design program started last (after the one closed
# above) ends with it.
drawn=($(drawingPrograms))
[ ${#drawn[@]} -gt 0 ] || fail "no drawing program ran under the design program before it ended"
children+=("${drawn[@]}")
touch "$work/end"
if waitFor 150 bash -c "! kill -0 $program_pid"; then
  wait "$program_pid"
  status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the design program ended with status $status (3: its script failed)"
  for pid in "${drawn[@]}"; do
    waitFor 100 hasEnded "$pid" || fail "the drawing program $pid did not end with the design program"
  done
else
  fail "the design program did not end when its main window closed"
fi

# The drawing program by itself: File > Open shows the inputs dialog, in
# front of the drawing, and the file dialog; the inputs dialog stays in front
# of the drawing when the file dialog closes and after Enter redraws. Closed
# with Alt+F4, it ends by itself.
(
  export QT_QPA_PLATFORM=xcb HOME="$work/user" XDG_CONFIG_HOME="$work/user/config" \
    XDG_DATA_HOME="$work/user/data" XDG_RUNTIME_DIR="$work/user"
  cd "$work/program" && exec "$bin/vantrope"
) >"$work/vantrope.log" 2>&1 &
alone_pid=$!
# Window ids in the window manager's stacking order, bottom first.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
inFront() { # $1 above $2
  local order=" $(stacking) " top=$(printf '0x%x' "$1") below=$(printf '0x%x' "$2")
  local rest=${order#* $below }
  [[ "$order" == *" $below "* && " $rest " == *" $top "* ]]
}
if waitFor 300 windowNamed Vantrope; then
  drawing=$(windowNamed Vantrope)
  xdotool windowactivate --sync "$drawing" 2>/dev/null
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key Return
  if waitFor 100 windowNamed "Vantrope Inputs"; then
    inputs=$(windowNamed "Vantrope Inputs")
    sleep 0.5
    inFront "$inputs" "$drawing" || fail "the inputs dialog opened behind the drawing window"
    waitFor 100 windowNamed Open || fail "File > Open showed no file dialog"
    checkAllFrames "with the inputs dialog open" Vantrope "Vantrope Inputs" Open
    xdotool key Escape
    waitFor 50 bash -c "! xdotool search --onlyvisible --name '^Open\$'" || fail "the file dialog did not close on Escape"
    sleep 0.5
    inFront "$inputs" "$drawing" || fail "the drawing window came over the inputs dialog when the file dialog closed"
    xdotool windowactivate --sync "$inputs" 2>/dev/null
    for redraw in 1 2 3; do
      xdotool key Return
      sleep 0.3
    done
    inFront "$inputs" "$drawing" || fail "the drawing window came over the inputs dialog after Enter"
  else
    fail "File > Open showed no inputs dialog"
  fi
  xdotool windowactivate --sync "$drawing" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  if waitFor 150 bash -c "! kill -0 $alone_pid"; then
    wait "$alone_pid"
    status=$?
    alone_pid=""
    [ "$status" -eq 0 ] || fail "the drawing program by itself ended with status $status"
  else
    fail "the drawing program by itself did not end when its drawing window closed"
  fi
else
  fail "the drawing program by itself showed no drawing window"
fi

# The drawing program started where its log cannot be written (a folder at
# the log's name), a first start with no window places saved: the message
# window that tells so is on screen after start, in front of the drawing
# window and beside it, covering none of it.
mkdir -p "$work/logless/Vantrope.log"
(
  export QT_QPA_PLATFORM=xcb HOME="$work/user" XDG_CONFIG_HOME="$work/user/config" \
    XDG_DATA_HOME="$work/user/data" XDG_RUNTIME_DIR="$work/user" \
    GEARSUITE_REGISTRY="$work/logless/registry.sqlite3"
  cd "$work/logless" && exec "$bin/vantrope"
) >"$work/logless.log" 2>&1 &
alone_pid=$!
if waitFor 300 windowNamed Vantrope && waitFor 100 windowNamed "Vantrope Messages"; then
  drawing=$(windowNamed Vantrope)
  messages=$(windowNamed "Vantrope Messages")
  sleep 0.5
  inFront "$messages" "$drawing" || fail "the message window telling that the log cannot be written is behind the drawing window after start"
  checkAllFrames "with the message window open at a first start" Vantrope "Vantrope Messages"
  if drawingFrame=$(frameOf "$drawing") && messagesFrame=$(frameOf "$messages"); then
    shared=$(sharedArea "$drawingFrame" "$messagesFrame")
    ((shared == 0)) || fail "at a first start the message window ($messagesFrame) covers $shared pixels of the drawing window ($drawingFrame)"
  else
    fail "the frames of the drawing and message windows could not be read at a first start"
  fi
  xdotool windowactivate --sync "$drawing" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  if waitFor 150 bash -c "! kill -0 $alone_pid"; then
    wait "$alone_pid"
    alone_pid=""
  else
    fail "the drawing program with a message window did not end when its drawing window closed"
  fi
else
  fail "the drawing program started where its log cannot be written showed no drawing window or no message window"
fi

for report in "$work"/sanitizer.*; do
  [ -e "$report" ] || continue
  fail "a sanitizer report, $(basename "$report"):"
  head -60 "$report"
done

if ((failures > 0)); then
  echo "--- design program's output"
  tail -20 "$work/program.log"
  echo "--- drawing program's output"
  tail -20 "$work/vantrope.log"
  exit 1
fi
echo "passed"
