#!/usr/bin/env bash
# make-icon.sh IMAGE.svg OUT.ico: a Windows icon holding the image as one 256 × 256 PNG
# (Windows scales it for the smaller sizes).
set -euo pipefail
svg=$1
ico=$2
png="$ico.png"
rsvg-convert -w 256 -h 256 "$svg" -o "$png"
size=$(stat -c %s "$png")
le32() {  # a number as four bytes, least significant first
  printf '%b' "$(printf '\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"
}
{
  printf '\x00\x00\x01\x00\x01\x00'              # icon file, one image
  printf '\x00\x00\x00\x00\x01\x00\x20\x00'      # 256 × 256, 1 plane, 32 bits
  le32 "$size"                                   # image bytes
  le32 22                                        # image offset (after the 6 + 16 header bytes)
  cat "$png"
} > "$ico.part"
mv "$ico.part" "$ico"
rm -f "$png"
