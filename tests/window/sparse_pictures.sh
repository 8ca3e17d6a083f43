#!/usr/bin/env bash
# Runs the built panel program on a virtual X display of its own with a 1 x 1 picture in a
# huge sparse file as its HC-2.bmp: a 16-bit one followed by a tail of 1 GiB, and an 8-bit one
# whose pixel lies 900,000,000 bytes into the file. Each time the window must open with the
# picture's pixel in its corner, and the program's peak memory (GNU time's %M), measured until
# the window is closed, must stay small: the reader takes only the bytes the picture uses.
#   sparse_pictures.sh PANELVIEW
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")  # it runs from another folder
source "$(dirname "$0")/../window_helpers.sh"
begin_window_test import convert truncate
[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (package time; scripts/deps.sh installs it)"; exit 1; }
start_virtual_display "$scratch" 1024x768x24

limit_kib=$((100 * 1024))

# Little-endian fields as escapes for printf's %b.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16 & 65535)))"; }

# The file header and the 40-byte info header of a 1 x 1 uncompressed picture:
#   headers BITS PIXEL_OFFSET COLOURS_USED
headers() {
  printf '%b' "BM$(le32 0)$(le32 0)$(le32 "$2")"                 # bfType, bfSize (unused), bfReserved, bfOffBits
  printf '%b' "$(le32 40)$(le32 1)$(le32 1)$(le16 1)$(le16 "$1")" # biSize, biWidth, biHeight, biPlanes, biBitCount
  printf '%b' "$(le32 0)$(le32 0)$(le32 2835)$(le32 2835)"        # biCompression: none, biSizeImage, resolution
  printf '%b' "$(le32 "$3")$(le32 0)"                             # biClrUsed, biClrImportant
}

# A 16-bit pixel, 5-5-5 magenta, then its row's padding and a hole of 1 GiB.
sixteen_bits="$scratch/rgb16.bmp"
{ headers 16 54 0; printf '%b' "$(le16 $((0x7C1F)))$(le16 0)"; } >"$sixteen_bits"
truncate -s +1G "$sixteen_bits"

# Two palette entries (red, green), a hole up to 900,000,000, then index 1 and its padding.
far=900000000
eight_bits="$scratch/pal8.bmp"
{ headers 8 "$far" 2; printf '\x00\x00\xff\x00\x00\xff\x00\x00'; } >"$eight_bits"
truncate -s "$far" "$eight_bits"
printf '\x01\x00\x00\x00' >>"$eight_bits"

# open_with NAME PICTURE PIXEL: the program in a folder of its own whose HC-2.bmp is PICTURE.
open_with() {
  local name=$1 folder window
  folder="$scratch/$(basename "$2" .bmp)"
  # Moved, not copied: the sparse file stays sparse.
  mkdir "$folder"
  mv "$2" "$folder/HC-2.bmp"
  start_program_in "$folder" "" /usr/bin/time -f %M -o "$folder.peak" "$program"
  window=$(wait_for_window "$panel_caption")
  check "$name: the window opens" "$([[ -n "$window" ]] && echo yes || echo no)" "yes"
  if [[ -n "$window" ]]; then
    window_geometry "$window"
    origin_x=$X origin_y=$Y
    wait_for_pixel 0 0 "$3"  # until the first frame is painted
    check "$name: the picture's pixel shows in the corner" "$(pixel 0 0)" "$3"
    # Closing the window ends the program, and time reports its peak.
    close_program "$window"
    check "$name: the program ends when its window is closed" "$panel_status" 0
  else
    stop_program
    echo "     its console said:" && cat "$folder.stdout" "$folder.stderr"
  fi
  local peak_kib
  peak_kib=$(tail -n1 "$folder.peak" 2>/dev/null || true)
  echo "     $name: peak memory $peak_kib KiB"
  check "$name: peak memory under $((limit_kib / 1024)) MiB" \
    "$([[ "$peak_kib" =~ ^[0-9]+$ ]] && ((peak_kib < limit_kib)) && echo yes || echo "no: $peak_kib KiB")" "yes"
}

open_with "16-bit picture with a 1 GiB tail" "$sixteen_bits" 255,0,255
open_with "8-bit picture with its pixel at 900,000,000" "$eight_bits" 0,255,0

finish_checks
