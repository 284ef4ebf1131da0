# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Weston, nested in the Xvfb of lib_xvfb.sh, for the game on Wayland: its start and stop, and
# the game's windows as the scripts see them there. Sourced after lib_xvfb.sh.
#
# A Wayland client's windows are no X windows: Weston draws them all into its own X window,
# placing them itself. So under Weston a "window" of the scripts is a name ("dialog" or
# "main"), found by its size in a screenshot of Weston's X window over a background of one
# colour that the game never draws (magenta), shot and measured there; keys go by XTEST to
# Weston's X window, and from there to the Wayland window that has the focus. The windows
# have no decorations (LIBDECOR_PLUGIN_DIR names an empty folder, and Weston draws none).
# (patience, main_title and the screenshot helpers are lib_xvfb.sh's.)
# shellcheck disable=SC2154

weston_background='rgb(255,0,255)'

# The Xvfb screen for Weston's output of $1 (WxH): a little larger than the output.
weston_screen() {
  echo "$((${1%x*} + 64))x$((${1#*x} + 64))x24"
}

# Starts Weston on $DISPLAY (a screen of weston_screen's size) with an output of $1 (WxH,
# default 1280x1024), its runtime folder and socket in folder $2 (made, 0700); exports
# WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SDL_VIDEODRIVER=wayland, leaves its process id in
# WESTON_PID and its X window in WESTON_WINDOW, the pointer in the output's corner, and
# WAYLAND_DEBUG=client for the game (see focus).
# Stopped by stop_weston.
start_weston() {
  local size=${1:-1280x1024} folder=$2
  mkdir -p "$folder/runtime" "$folder/no-plugins"
  chmod 700 "$folder/runtime"
  cat >"$folder/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xffff00ff
panel-position=none
locking=false
INI
  XDG_RUNTIME_DIR="$folder/runtime" weston --backend=x11-backend.so --socket=nakrulen-wayland \
    --width="${size%x*}" --height="${size#*x}" --idle-time=0 --config="$folder/weston.ini" \
    </dev/null >"$folder/weston.log" 2>&1 &
  WESTON_PID=$!
  export XDG_RUNTIME_DIR="$folder/runtime" WAYLAND_DISPLAY=nakrulen-wayland
  export SDL_VIDEODRIVER=wayland LIBDECOR_PLUGIN_DIR="$folder/no-plugins"
  weston_ready() {
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || return 1
    WESTON_WINDOW=$(xdotool search --class weston 2>/dev/null | head -n 1)
    [ -n "$WESTON_WINDOW" ]
  }
  local deadline=$((SECONDS + patience))
  until weston_ready; do
    if ! kill -0 "$WESTON_PID" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$folder/weston.log" >&2
      stop_weston
      echo "could not start Weston on $DISPLAY" >&2
      return 1
    fi
    sleep 0.1
  done
  # Weston draws its pointer wherever it last was: in the output's bottom right-hand corner
  # it is no more than a pixel or two there, which weston_shot paints over.
  xdotool mousemove --sync "$((${size%x*} - 1))" "$((${size#*x} - 1))" 2>/dev/null || true
  # The game's Wayland requests and events in its log, for focus (Weston has started without).
  export WAYLAND_DEBUG=client
}

stop_weston() {
  if [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null; then
    wait "$WESTON_PID" 2>/dev/null || true
  fi
  WESTON_PID=
}

# ---- The game's windows under Weston: the lib_xvfb.sh functions of the same names ----------

# Shoots Weston's window into $1 (a BMP, which is quick to write) and leaves the box of the
# window on show in $box and its size in $box_width, $box_height.
weston_shot() {
  import -window "$WESTON_WINDOW" "bmp:$1" 2>/dev/null || return 1
  local found share
  # The pixels that are not the background, and the box around them (none: the whole of it).
  # The pointer is painted over where Weston may draw it: in the bottom right-hand corner,
  # where start_weston moved it, and in the top left-hand one, where Weston keeps it when that
  # move came before Weston listened to the pointer (its arrow is 9 x 15 there).
  found=$(convert "bmp:$1" -fill "$weston_background" \
            -gravity SouthEast -region 8x8+0+0 -colorize 100 +region \
            -gravity NorthWest -region 16x16+0+0 -colorize 100 +region +gravity \
            -alpha set -fuzz 0% -transparent "$weston_background" -alpha extract \
            -format '%@ %[fx:mean] %wx%h' info: 2>/dev/null)
  read -r box share size <<<"$found"
  # A window over the whole output (all of it but the corners painted over).
  if awk -v s="$share" -v w="${size%x*}" -v h="${size#*x}" 'BEGIN { exit !(s * w * h > w * h - 321) }'
  then
    box="$size+0+0"
  fi
  box_width=${box%%x*}
  box_height=${box#*x}
  box_height=${box_height%%+*}
}

# Which window a box of that size is: the main window is the picture's 4:3 (640 x 480 times
# the scale) or covers the output; anything else is the dialog (or a message box).
weston_window_name() {
  local width=$1 height=$2 output
  output=$(xwininfo -id "$WESTON_WINDOW" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}')
  if [ "$width" -le 1 ] || [ "$height" -le 1 ]; then
    return 1
  elif [ "${width}x$height" = "$output" ] || [ $((width * 3)) -eq $((height * 4)) ]; then
    echo main
  else
    echo dialog
  fi
}

find_windows() {
  local wanted=dialog shot
  [ "$1" = "$main_title" ] && wanted=main
  shot=$(mktemp --suffix=.bmp)
  if weston_shot "$shot" && [ "$(weston_window_name "$box_width" "$box_height")" = "$wanted" ]; then
    echo "$wanted"
  fi
  rm -f "$shot"
}

screenshot() {
  local full
  full=$(mktemp --suffix=.bmp)
  weston_shot "$full" || { rm -f "$full"; return 1; }
  [ "$(weston_window_name "$box_width" "$box_height")" = "$1" ] || { rm -f "$full"; return 1; }
  convert "bmp:$full" -crop "$box" +repage "$2"
  rm -f "$full"
}

window_size() {
  local shot
  shot=$(mktemp --suffix=.bmp)
  weston_shot "$shot"
  rm -f "$shot"
  echo "$box_width $box_height"
}

window_position() {
  local shot
  shot=$(mktemp --suffix=.bmp)
  weston_shot "$shot"
  rm -f "$shot"
  local x=${box#*+}
  echo "${x%%+*} ${box##*+}"
}

# Keys reach the Wayland window with the focus through Weston's X window. The keyboard focus
# comes to a window a moment after it is on show, and only the game hears when: so the game
# runs with WAYLAND_DEBUG=client (exported by start_weston), its log in $game_log (set by the
# scripts before each start), and focus waits until that log shows window $1 (main: the
# toplevel titled $main_title; dialog: any other) holding the keyboard.
focus() {
  # Weston's X window is given the X focus only where it has not got it: each new X focus is
  # a leave and an enter of the Wayland window, which Weston may give back to another one.
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$WESTON_WINDOW" ]; then
    xdotool windowfocus --sync "$WESTON_WINDOW" 2>/dev/null || xdotool windowfocus "$WESTON_WINDOW"
  fi
  wait_until "$patience" weston_has_focus "$1" || fail "the $1 window never got the keyboard"
}

# Whether the game's Wayland log ($game_log) shows the keyboard in window $1 (main or
# dialog): the surface of its last keyboard enter, not left or destroyed since, is a
# toplevel of that name. Surface numbers are used again after a destroy, so each toplevel is
# taken from its own lines.
weston_has_focus() {
  awk -v want="$1" -v main_title="set_title(\"$main_title\")" '
    function id(kind,   s) {  # the number of the first "kind@N" after the match
      s = substr($0, RSTART)
      match(s, kind "@[0-9]+")
      return substr(s, RSTART + length(kind) + 1, RLENGTH - length(kind) - 1)
    }
    match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@/) {
      xdg_of = id("xdg_surface"); match($0, /get_xdg_surface/); surface_of[xdg_of] = id("wl_surface")
    }
    match($0, /xdg_surface@[0-9]+\.get_toplevel\(/) {
      xdg = id("xdg_surface"); match($0, /get_toplevel/); toplevel[id("xdg_toplevel")] = surface_of[xdg]
    }
    match($0, /xdg_toplevel@[0-9]+\.set_title\(/) {
      name[toplevel[id("xdg_toplevel")]] = index($0, main_title) ? "main" : "dialog"
    }
    match($0, /wl_keyboard@[0-9]+\.enter\(/) { match($0, /wl_surface@/); focused = id("wl_surface") }
    /wl_keyboard@[0-9]+\.leave\(/ { focused = "" }
    match($0, /-> wl_surface@[0-9]+\.destroy\(\)/) {
      gone = id("wl_surface"); delete name[gone]; if (gone == focused) focused = ""
    }
    END { exit !(focused != "" && name[focused] == want) }' "${game_log:?}"
}
