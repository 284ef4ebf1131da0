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
  # Weston draws its pointer wherever it is (weston_shot looks past it): out of the way, in
  # the output's bottom right-hand corner.
  xdotool mousemove --sync "$((${size%x*} - 1))" "$((${size#*x} - 1))" 2>/dev/null || true
  # The X focus goes to Weston's window once, now, before any Wayland window exists, and is
  # never moved again: each X focus change is a keyboard leave and enter for the Wayland
  # window that has the focus, and a key sent in between is lost (or, on a loaded machine,
  # the enter itself never comes). Weston gives its keyboard to each new window.
  timeout 10 xdotool windowfocus --sync "$WESTON_WINDOW" 2>/dev/null ||
    xdotool windowfocus "$WESTON_WINDOW" 2>/dev/null || true
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$WESTON_WINDOW" ]; then
    stop_weston
    echo "could not give Weston's window the X focus on $DISPLAY" >&2
    return 1
  fi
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
  weston_box "bmp:$1"
}

# The box of the window on show in shot $1, as weston_shot leaves it: the columns and the rows
# that hold more than 48 pixels that are not the background. A window (a filled rectangle,
# far larger than that) is all of it; Weston's pointer (32 x 32 at most), wherever it is
# drawn, is left out. 0x0+0+0 when nothing is on show.
weston_box() {
  box=$(convert "$1" -alpha set -fuzz 0% -transparent "$weston_background" -alpha extract \
          \( +clone -scale 'x1!' \) \( -clone 0 -scale '1x!' \) -delete 0 -depth 16 txt:- |
        awk '/^# ImageMagick/ { split($5, size, ","); n++; width[n] = size[1]; height[n] = size[2]; next }
             { split($1, at, /[,:]/); v = $2; gsub(/[()]/, "", v); split(v, value, ",")
               if (n == 1) column[at[1]] = value[1] / 65535; else row[at[2]] = value[1] / 65535 }
             END {
               w = width[1] + 0; h = height[2] + 0; x0 = y0 = -1
               for (x = 0; x < w; x++) if (column[x] * h > 48) { if (x0 < 0) x0 = x; x1 = x }
               for (y = 0; y < h; y++) if (row[y] * w > 48) { if (y0 < 0) y0 = y; y1 = y }
               if (x0 < 0 || y0 < 0) print "0x0+0+0"
               else printf "%dx%d+%d+%d\n", x1 - x0 + 1, y1 - y0 + 1, x0, y0
             }') || return 1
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

# What Weston's window shows, for a failure message: the box on show and what it is taken
# for (the shot is kept in the scratch folder as on-show.bmp).
on_show() {
  if weston_shot "$work/on-show.bmp"; then
    echo "a box of $box, taken for: $(weston_window_name "$box_width" "$box_height" ||
                                         echo nothing); $(game_state)"
  else
    echo "no shot of Weston's window; $(game_state)"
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
  local full status=0
  full=$(mktemp --suffix=.bmp)
  import -window "$WESTON_WINDOW" "bmp:$full" 2>/dev/null && window_in_shot "$1" "$full" "$2" ||
    status=1
  rm -f "$full"
  return "$status"
}

# Crops window $1 (main or dialog) out of shot $2 of Weston's window into $3; fails when the
# shot shows no such window.
window_in_shot() {
  weston_box "bmp:$2" || return 1
  [ "$(weston_window_name "$box_width" "$box_height")" = "$1" ] || return 1
  convert "bmp:$2" -crop "$box" +repage "$3"
}

# Shots of Weston's window, $1 of them a tenth of a second apart, as quickly as they come,
# into $2-1.bmp, $2-2.bmp...: for a state too short-lived to be measured as it is shot.
quick_shots() {
  local i
  for i in $(seq 1 "$1"); do
    import -window "$WESTON_WINDOW" "bmp:$2-$i.bmp" 2>/dev/null || true
    sleep 0.1
  done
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

# Keys reach the Wayland window with the focus through Weston's X window, which has the X
# focus from the start (start_weston). The keyboard focus comes to a window a moment after it
# is on show, and only the game hears when: so the game runs with WAYLAND_DEBUG=client
# (exported by start_weston), its log in $game_log (set by the scripts before each start),
# and focus waits until that log shows window $1 (main: the toplevel titled $main_title;
# dialog: any other) holding the keyboard.
focus() {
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
