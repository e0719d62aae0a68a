#!/usr/bin/env bash
# Renders data/splash_animated.webp: slowly drifting glazes of earth colours
# (ochre, umber, a touch of ultramarine) over a dark ground with a faint
# canvas grain, dark enough for white titles. Deterministic: the positions
# come from fixed formulas and the grain from a fixed seed.
# Needs ImageMagick (Debian: imagemagick), img2webp (Debian: webp) and awk.
# Every frame is a key frame covering the whole picture: decoders then never
# have to blend partial frames, which some do with visible seams.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:-$root/data/splash_animated.webp}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

frames=36            # one loop; at 110 ms a frame the drift takes about 4 s
width=960
height=600
small_w=240          # glazes are drawn small and blurred, then enlarged: soft and fast
small_h=150
delay_cs=11          # centiseconds per frame

# Colour, centre, radius and drift of each glaze (small-canvas units).
glazes=(
  "#9c5a1e 70 60 60 26 14"
  "#6b3a1c 170 95 70 -22 18"
  "#c08a2e 130 40 40 18 -12"
  "#24304f 200 30 48 -16 10"
  "#4a2a18 40 120 55 20 -16"
)

# A fixed canvas grain shared by every frame.
convert -size ${width}x${height} xc:gray50 -seed 1873 -attenuate 0.35 +noise Gaussian \
  -colorspace Gray -blur 0x0.6 "$work/grain.png"

for ((i = 0; i < frames; i++)); do
  draw=()
  for glaze in "${glazes[@]}"; do
    read -r colour cx cy r dx dy <<<"$glaze"
    # One full turn per loop so the last frame meets the first.
    x=$(awk -v c="$cx" -v d="$dx" -v i="$i" -v n="$frames" 'BEGIN { printf "%.1f", c + d * sin(2 * 3.14159265 * i / n) }')
    y=$(awk -v c="$cy" -v d="$dy" -v i="$i" -v n="$frames" 'BEGIN { printf "%.1f", c + d * cos(2 * 3.14159265 * i / n) }')
    draw+=(-fill "$colour" -draw "circle $x,$y $(awk -v x="$x" -v r="$r" 'BEGIN { printf "%.1f", x + r }'),$y")
  done
  convert -size ${small_w}x${small_h} xc:'#15110d' "${draw[@]}" -blur 0x22 \
    -resize ${width}x${height}! -modulate 80,110 \
    "$work/grain.png" -compose SoftLight -composite \
    "$work/frame_$(printf '%03d' "$i").png"
done

frame_args=()
for frame in "$work"/frame_*.png; do
  frame_args+=(-d $((delay_cs * 10)) -lossy -q 55 -m 6 "$frame")
done
img2webp -loop 0 -kmin 0 -kmax 1 "${frame_args[@]}" -o "$out"
echo "render_splash: wrote $out ($(stat -c %s "$out") bytes, $frames frames)"
