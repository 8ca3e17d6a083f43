# Sourced by the scripts that start the panel on a virtual X display and look at its windows
# (the window tests on Linux and under Wine, the packaging tests, make screenshot): starting
# the program in a folder with its picture, finding a window by its caption, where it lies, and
# the colours of its pixels on a screenshot. It brings scripts/virtual_display.sh with it.

source "$(dirname "${BASH_SOURCE[0]}")/virtual_display.sh"

# The captions of the panel window and of the error box (the program's name).
panel_caption='Yamaha Electone HC-2'
box_caption=panelview
red=255,0,0
white=255,255,255
grey=128,128,128

# start_program_in FOLDER PICTURE COMMAND [ARGUMENT ...]
# Starts COMMAND in the background in FOLDER (made if missing), with PICTURE copied there as
# HC-2.bmp first unless PICTURE is empty, and sets panel_pid. Its standard output goes to
# FOLDER.stdout and its standard error to FOLDER.stderr, beside the folder, so that the
# folder holds only what the program is meant to find.
start_program_in() {
  local folder=$1 picture=$2
  shift 2
  mkdir -p "$folder"
  [[ -z "$picture" ]] || cp "$picture" "$folder/HC-2.bmp"
  (cd "$folder" && exec "$@") >"$folder.stdout" 2>"$folder.stderr" &
  panel_pid=$!
}

# visible_window CAPTION: the visible X window titled exactly CAPTION now, or nothing.
visible_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}

# wait_for_window CAPTION [SECONDS]: the visible X window titled exactly CAPTION, as soon as
# it shows, waiting up to SECONDS (default 30); nothing when none showed.
wait_for_window() {
  timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}

# window_geometry WINDOW: sets X, Y, WIDTH and HEIGHT to the X window's place and size.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# image_colours FILE X Y [X Y ...]: the colours of those pixels of the picture FILE (any
# format ImageMagick reads), "r,g,b" each, separated by spaces.
image_colours() { read_image_channels r,g,b "$@"; }
# image_colours_with_alpha FILE X Y [X Y ...]: the same as "r,g,b,a".
image_colours_with_alpha() { read_image_channels r,g,b,a "$@"; }
read_image_channels() {
  local channels=$1 file=$2 format="" x y channel pixel
  shift 2
  while (($# >= 2)); do
    x=$1 y=$2
    shift 2
    pixel=""
    for channel in ${channels//,/ }; do pixel+=",%[fx:int(255*p{$x,$y}.$channel)]"; done
    format+="${pixel#,} "
  done
  convert "$file" -format "${format% }" info:
}

# The screenshots: screenshot takes one of shot_window (the whole screen unless set to a
# window) into the file $shot; take_shot gives the events sent before it time to be painted
# first. origin_x and origin_y are where picture pixel (0, 0) lies on the screenshot.
shot_window=root
screenshot() { import -window "$shot_window" "$shot"; }
take_shot() {
  sleep 0.4
  screenshot
}
# pixel X Y: the colour of picture pixel (X, Y) on the last screenshot, as "r,g,b".
pixel() { image_colours "$shot" $((origin_x + $1)) $((origin_y + $2)); }
# wait_for_pixel X Y COLOUR: takes screenshots until picture pixel (X, Y) shows COLOUR, for up
# to fifteen seconds (a busy machine may paint late); the last one stays in $shot for the
# checks that follow, which tell whether it came. A screenshot that fails counts as not yet.
wait_for_pixel() {
  local deadline=$((SECONDS + 15))
  until screenshot 2>/dev/null && [[ "$(pixel "$1" "$2")" == "$3" ]]; do
    ((SECONDS < deadline)) || return 0
    sleep 0.2
  done
}
