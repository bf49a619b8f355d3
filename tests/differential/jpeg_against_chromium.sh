#!/usr/bin/env bash
# The report's JPEG decoder against Chromium's: pictures made by ImageMagick
# at several qualities and samplings, baseline and progressive, colour and
# grey, and those of the encoder of restart intervals, whole and cut short,
# decoded by both.
#   jpeg_against_chromium.sh JPEG_ROWS RESTART_JPEGS WORK_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rows=$1 restarts=$2 work=$3
node=${TINTFRAME_NODE:-node}

if [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "jpeg_against_chromium: playwright-core is missing; run scripts/install-deps.sh" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
# A picture with detail everywhere, odd in both sides so the last blocks are
# partly outside it.
convert -seed 7 -size 203x157 plasma:fractal "$work/source.png"
for sampling in 4:4:4 4:2:2 4:2:0 4:4:0; do
  for quality in 40 75 95; do
    for interlace in none plane; do
      convert "$work/source.png" -sampling-factor "$sampling" -quality "$quality" \
        -interlace "$interlace" "$work/colour-${sampling//:/}-q$quality-$interlace.jpg"
    done
  done
done
for interlace in none plane; do
  convert "$work/source.png" -colorspace Gray -quality 80 -interlace "$interlace" \
    "$work/grey-$interlace.jpg"
done
# Narrow ones: a chroma row of one or two samples is widened without blending.
convert "$work/source.png" -crop 3x40+0+0 +repage -sampling-factor 4:2:0 "$work/narrow-3.jpg"
convert "$work/source.png" -crop 5x40+0+0 +repage -sampling-factor 4:2:2 "$work/narrow-5.jpg"
# Adobe's transforms: YCCK as ImageMagick writes CMYK, that file marked
# plain CMYK, and a YCbCr file whose JFIF segment is replaced by Adobe's
# saying RGB (its channels are drawn as red, green and blue).
convert "$work/source.png" -colorspace CMYK -quality 80 "$work/adobe-ycck.jpg"
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
ycck = bytearray(open(f"{work}/adobe-ycck.jpg", "rb").read())
at = ycck.find(b"Adobe")
ycck[at + 11] = 0
open(f"{work}/adobe-cmyk.jpg", "wb").write(ycck)
plain = open(f"{work}/colour-444-q75-none.jpg", "rb").read()
length = plain[4] << 8 | plain[5]
adobe = b"\xff\xee\x00\x0eAdobe\x00\x64\x00\x00\x00\x00\x00"
open(f"{work}/adobe-rgb.jpg", "wb").write(plain[:2] + adobe + plain[4 + length:])
PY
"$restarts" "$work/source.png" "$work"
# Downloads cut short: Chromium draws a baseline file down to its last
# whole band of blocks, less the rows its colours take from the next, and
# leaves the rest transparent. (A progressive one it draws whole, smoothing
# the blocks whose scans did not all come, which the report does not.)
mkdir -p "$work/cut"
for name in colour-420-q75-none colour-444-q95-none colour-422-q40-none restart-420-every-7; do
  size=$(stat -c %s "$work/$name.jpg")
  head -c $((size / 2)) "$work/$name.jpg" >"$work/cut/$name-half.jpg"
  head -c $((size / 5)) "$work/$name.jpg" >"$work/cut/$name-fifth.jpg"
done
"$rows" "$work"/*.jpg "$work/cut"/*.jpg
# The progressive ones again in passes of a few bands each.
mkdir -p "$work/passes"
cp "$work"/*plane*.jpg "$work/passes/"
"$rows" --budget 40000 "$work/passes"/*.jpg
"$node" "$here/chromium_jpeg_rows.mjs" "$work"/*.jpg "$work/cut"/*.jpg "$work/passes"/*.jpg
