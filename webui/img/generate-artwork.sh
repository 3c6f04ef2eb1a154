#!/usr/bin/env bash
# Draws the page's two images with ImageMagick: the warm paper texture (paper.jpg) and the
# botanical line drawing laid over it (flora.png). Fixed seeds make every run give the same
# pictures; run it again only to change the artwork, and commit both images with it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
magick=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

paper_width=964
paper_height=598
flora_width=716
flora_height=1156

# Cream base, a slow mottle, a fine grain and a few long fibres, darkened towards the edges.
make_paper() {
    local size="${paper_width}x${paper_height}"

    # Grey layers around mid-grey: soft light lightens or darkens the cream without shifting its hue.
    "$magick" -size "$size" -seed 11 plasma:fractal -colorspace Gray -blur 0x10 \
        -auto-level +level 20%,80% "$work/mottle.png"

    "$magick" -size "$size" xc:gray50 -seed 23 -attenuate 0.5 +noise Gaussian \
        -colorspace Gray -blur 0x0.7 "$work/grain.png"

    local angle
    for angle in 14 71 128 163; do
        "$magick" -size "$size" xc:gray50 -seed "$angle" -attenuate 0.06 +noise Impulse \
            -colorspace Gray -motion-blur "0x9+$angle" -level 47%,53% +level 36%,64% "$work/fibres-$angle.png"
    done

    "$magick" -size "$size" radial-gradient:'#ffffff-#e2cfae' "$work/vignette.png"

    "$magick" -size "$size" xc:'#f3e6cc' \
        "$work/mottle.png" -compose SoftLight -composite \
        "$work/grain.png" -compose SoftLight -composite \
        "$work/fibres-14.png" -compose SoftLight -composite \
        "$work/fibres-71.png" -compose SoftLight -composite \
        "$work/fibres-128.png" -compose SoftLight -composite \
        "$work/fibres-163.png" -compose SoftLight -composite \
        "$work/vignette.png" -compose Multiply -composite \
        -colorspace sRGB -type TrueColor -depth 8 -strip -interlace none \
        -sampling-factor 2x2 -quality 92 "JPEG:$here/paper.jpg"
}

# The drawing as ImageMagick vector commands: a curving main stem with three side branches,
# pointed leaves with a midrib along all of them, open flowers at the tips and curling tendrils.
flora_drawing() {
    awk -v width="$flora_width" -v height="$flora_height" '
    function bezier(p0, p1, p2, p3, t,   u) {
        u = 1 - t
        return u*u*u*p0 + 3*u*u*t*p1 + 3*u*t*t*p2 + t*t*t*p3
    }
    function slope(p0, p1, p2, p3, t,   u) {
        u = 1 - t
        return 3*u*u*(p1 - p0) + 6*u*t*(p2 - p1) + 3*t*t*(p3 - p2)
    }
    function degrees(dx, dy) { return atan2(dy, dx) * 180 / 3.14159265 }

    function stem(x0, y0, x1, y1, x2, y2, x3, y3, thickness) {
        printf "stroke-width %.1f\n", thickness
        printf "path \"M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f\"\n", x0, y0, x1, y1, x2, y2, x3, y3
    }

    function leaf(x, y, angle, size,   w) {
        w = size * 0.27
        print "push graphic-context"
        printf "translate %.1f %.1f\nrotate %.1f\n", x, y, angle
        print "fill \"rgba(92,118,72,0.35)\""
        print "stroke-width 4"
        printf "path \"M 0 0 C %.1f %.1f %.1f %.1f %.1f 0 C %.1f %.1f %.1f %.1f 0 0 Z\"\n", \
            size*0.25, -w, size*0.7, -w*0.9, size, size*0.7, w*0.9, size*0.25, w
        print "fill none"
        print "stroke-width 2.5"
        printf "path \"M %.1f 0 Q %.1f %.1f %.1f 0\"\n", size*0.05, size*0.5, -w*0.12, size*0.92
        for (v = 1; v <= 3; v++) {
            printf "line %.1f 0 %.1f %.1f\n", size*0.22*v, size*0.22*v + size*0.13, -w*0.55
            printf "line %.1f 0 %.1f %.1f\n", size*0.22*v, size*0.22*v + size*0.13, w*0.55
        }
        print "pop graphic-context"
    }

    function leavesAlong(x0, y0, x1, y1, x2, y2, x3, y3, count, first, last, size,   i, t, side) {
        for (i = 0; i < count; i++) {
            t = first + (last - first) * i / (count - 1)
            side = (i % 2 == 0) ? 1 : -1
            leaf(bezier(x0, x1, x2, x3, t), bezier(y0, y1, y2, y3, t),
                 degrees(slope(x0, x1, x2, x3, t), slope(y0, y1, y2, y3, t)) + side * 52,
                 size * (1 - 0.35 * t))
        }
    }

    function flower(x, y, radius, turn,   p) {
        print "push graphic-context"
        printf "translate %.1f %.1f\nrotate %.1f\n", x, y, turn
        print "stroke-width 4"
        print "fill \"rgba(168,92,64,0.30)\""
        for (p = 0; p < 6; p++) {
            print "push graphic-context"
            printf "rotate %d\n", p * 60
            printf "path \"M 0 0 C %.1f %.1f %.1f %.1f 0 %.1f C %.1f %.1f %.1f %.1f 0 0 Z\"\n", \
                -radius*0.55, -radius*0.35, -radius*0.5, -radius*0.95, -radius, \
                radius*0.5, -radius*0.95, radius*0.55, -radius*0.35
            printf "line 0 %.1f 0 %.1f\n", -radius*0.2, -radius*0.75
            print "pop graphic-context"
        }
        print "fill \"rgba(92,64,51,0.85)\""
        printf "circle 0 0 %.1f 0\n", radius * 0.18
        for (p = 0; p < 10; p++)
            printf "circle %.1f %.1f %.1f %.1f\n", cos(p*0.63)*radius*0.3, sin(p*0.63)*radius*0.3, \
                cos(p*0.63)*radius*0.3 + 2.5, sin(p*0.63)*radius*0.3
        print "pop graphic-context"
    }

    function tendril(x, y, radius, turns, direction,   a, r, steps, s, path) {
        steps = 60
        path = sprintf("M %.1f %.1f", x, y)
        for (s = 1; s <= steps; s++) {
            a = direction * s / steps * turns * 2 * 3.14159265
            r = radius * (1 - 0.8 * s / steps)
            path = path sprintf(" L %.1f %.1f", x + direction * (radius - r * cos(a)) , y - r * sin(a) * direction)
        }
        print "stroke-width 3"
        printf "path \"%s\"\n", path
    }

    # A side branch that leaves the main stem at its parameter t and ends at (x3, y3) in a flower.
    function branch(t, x1, y1, x2, y2, x3, y3, thickness, leaves, leafSize, bloom,   x0, y0) {
        x0 = bezier(mx0, mx1, mx2, mx3, t)
        y0 = bezier(my0, my1, my2, my3, t)
        stem(x0, y0, x1, y1, x2, y2, x3, y3, thickness)
        leavesAlong(x0, y0, x1, y1, x2, y2, x3, y3, leaves, 0.22, 0.72, leafSize)
        flower(x3, y3, bloom, t * 90)
    }

    BEGIN {
        printf "viewbox 0 0 %d %d\n", width, height
        print "stroke \"#3b2a1e\""
        print "stroke-linecap round"
        print "stroke-linejoin round"
        print "fill none"

        mx0 = 470; my0 = 1150; mx1 = 560; my1 = 840; mx2 = 230; my2 = 520; mx3 = 360; my3 = 80
        stem(mx0, my0, mx1, my1, mx2, my2, mx3, my3, 7)
        leavesAlong(mx0, my0, mx1, my1, mx2, my2, mx3, my3, 9, 0.06, 0.84, 150)
        flower(mx3, my3, 46, 0)

        branch(0.33, 330, 740, 200, 640, 250, 470, 5, 4, 95, 44)
        branch(0.56, 440, 500, 560, 470, 600, 350, 5, 4, 90, 56)
        branch(0.80, 300, 250, 210, 250, 150, 175, 4.5, 3, 80, 48)

        tendril(520, 960, 46, 1.6, 1)
        tendril(290, 650, 38, 1.4, -1)
        tendril(440, 430, 32, 1.5, 1)
    }'
}

make_flora() {
    flora_drawing > "$work/flora.mvg"
    "$magick" -size "${flora_width}x${flora_height}" xc:none -draw "$(cat "$work/flora.mvg")" \
        -strip -define png:exclude-chunks=date,time -interlace none "PNG32:$here/flora.png"
}

make_paper
make_flora
echo "Wrote $here/paper.jpg and $here/flora.png"
