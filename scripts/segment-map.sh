#!/bin/sh
# Draws help/corval-segments.png, the 7-segment display's bit-to-segment map
# that the help file shows: the digit as the display draws it (its geometry
# in twips, 825 x 1020, scaled to pixels here), every segment lit, each
# labelled with the bit that lights it. Needs ImageMagick's convert.
#   scripts/segment-map.sh [output.png]
set -e
out=${1:-"$(dirname "$0")/../help/corval-segments.png"}

scale=0.3                # pixels a twip
left=150; top=30         # the digit's box on the canvas, in pixels
px() { awk -v t="$1" -v s="$scale" -v o="$2" 'BEGIN { printf "%d", o + t * s }'; }
x() { px "$1" "$left"; }
y() { px "$1" "$top"; }

# Segments in twips within the box: bars at y 67, 442, 817, verticals at
# x 150 and 480, the point at the lower right.
bar() { echo "line $(x 190),$(y "$1") $(x 440),$(y "$1")"; }
vertical() { echo "line $(x "$1"),$(y "$2") $(x "$1"),$(y "$3")"; }
segments="$(bar 67) $(vertical 480 140 370) $(vertical 150 140 370) $(bar 442)
 $(vertical 480 515 745) $(vertical 150 515 745) $(bar 817)"

label() {  # text at x,y (pixels)
    echo "text $1,$2 '$3'"
}
leader() {  # a thin line from a segment to its label
    echo "line $1,$2 $3,$4"
}

convert -size 590x370 xc:white \
    -fill black -draw "rectangle $(x 0),$(y 0) $(x 825),$(y 1020)" \
    -stroke '#ff0000' -strokewidth 14 -draw "stroke-linecap round $segments" \
    -stroke none -fill '#ff0000' -draw "circle $(x 630),$(y 805) $(x 660),$(y 805)" \
    -stroke '#808080' -strokewidth 1 \
    -draw "$(leader $(x 315) $(y 67) $(x 315) 12)" \
    -draw "$(leader $(x 480) $(y 255) 420 $(y 255))" \
    -draw "$(leader $(x 150) $(y 255) 130 $(y 255))" \
    -draw "$(leader $(x 440) $(y 442) 420 $(y 442))" \
    -draw "$(leader $(x 480) $(y 630) 420 $(y 630))" \
    -draw "$(leader $(x 150) $(y 630) 130 $(y 630))" \
    -draw "$(leader $(x 315) $(y 817) $(x 315) 352)" \
    -draw "$(leader $(x 660) $(y 805) 420 $(y 805))" \
    -stroke none -fill black -font DejaVu-Sans -pointsize 15 \
    -draw "$(label $(( $(x 315) + 8 )) 20 'bit 0  top')" \
    -draw "$(label 425 $(( $(y 255) + 5 )) 'bit 1  upper right')" \
    -draw "$(label 10 $(( $(y 255) + 5 )) 'bit 2  upper left')" \
    -draw "$(label 425 $(( $(y 442) + 5 )) 'bit 3  middle')" \
    -draw "$(label 425 $(( $(y 630) + 5 )) 'bit 4  lower right')" \
    -draw "$(label 10 $(( $(y 630) + 5 )) 'bit 5  lower left')" \
    -draw "$(label $(( $(x 315) + 8 )) 364 'bit 6  bottom')" \
    -draw "$(label 425 $(( $(y 805) + 5 )) 'bit 7  point')" \
    "$out"
