#!/usr/bin/env python3
"""Exports the assistant's pictures from the sources in this folder to res/bitmaps/<id>.bmp
(24-bit), res/bitmaps/2x/<id>.png (the skin and the button faces at twice the size, for screens
of 1.5 device pixels per pixel or more) and res/icons/<id>-<size>.png.

    res/art/export.py            # every picture
    res/art/export.py 156 244    # only these resource numbers

Needs python3 and rsvg-convert (Debian: librsvg2-bin). The exported files are committed, so
building and testing never need this script.

Sprites are rendered over the felt colour they sit on, then everything outside their shape is
set to pure white, the transparent colour, so no light fringe shows on the dark panel."""

import os
import string
import subprocess
import sys
import tempfile

from pictures import (Picture, flatten, load_pixel_font, read_png, stamp, stamp_text,
                      text_width, write_bmp, write_png)

HERE = os.path.dirname(os.path.abspath(__file__))
BITMAPS = os.path.join(HERE, '..', 'bitmaps')
DOUBLES = os.path.join(BITMAPS, '2x')
ICONS = os.path.join(HERE, '..', 'icons')
FELT = (36, 94, 82)        # the skin's board panel, skin.svg
WELL = (11, 17, 25)        # the button wells
GLYPHS = load_pixel_font(os.path.join(HERE, 'pixel_font.txt'))

CARD_COLOURS = {'red': '#ec4b3f', 'green': '#4fc454', 'purple': '#a875e2', 'yellow': '#f7d23a'}


# Pixels of the output per pixel of the picture's own size: 2 while the 2x set is exported.
SCALE = 1


def render(svg_name, width, height, **fields):
    """Renders an SVG source (its $-fields filled in) at width x height times SCALE; RGBA
    Picture. The fields stay in the picture's own units: the source's view box scales them."""
    text = open(os.path.join(HERE, svg_name)).read()
    text = string.Template(text).substitute(width=width, height=height, **fields)
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, 'in.svg'), os.path.join(tmp, 'out.png')
        open(src, 'w').write(text)
        subprocess.run(['rsvg-convert', '-w', str(width * SCALE), '-h', str(height * SCALE), src,
                        '-o', out], check=True)
        return read_png(out)


def sprite(svg_name, width, height, **fields):
    return flatten(render(svg_name, width, height, **fields), FELT, transparent_below=110)


# --- skin and buttons -------------------------------------------------------------------------

def skin():
    return flatten(render('skin.svg', 227, 328), (0, 0, 0))


SCHEMES = {  # top, middle, bottom of the face gradient
    'green': ('#69c873', '#3f9c4b', '#2b7a37'),
    'red': ('#e66a5f', '#c13b31', '#952820'),
    'blue': ('#719ad6', '#4b74b3', '#33578f'),
    'slate': ('#8e9bb2', '#67758e', '#4c586e'),
}


def shade(colour, factor):
    """Lighter (factor > 1) or darker (< 1) version of a #rrggbb colour."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor >= 1:
        rgb = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    else:
        rgb = [round(c * factor) for c in rgb]
    return '#%02x%02x%02x' % tuple(rgb)


def button(caption, scheme, state):
    top, middle, bottom = SCHEMES[scheme]
    fields = dict(caption=caption, border='#05080d', border_width=1, shine=0.35, shine_y=2,
                  ink='#ffffff', shadow=0.5, caption_x=50, caption_y=18.5)
    if state == 'hot':
        top, middle, bottom = (shade(c, 1.18) for c in (top, middle, bottom))
        fields.update(border='#ffd75e', border_width=2, shine=0.55)
    elif state == 'pressed':
        # Sunken: darker, the light at the bottom edge, the caption one pixel down and right.
        top, middle, bottom = (shade(c, 0.68) for c in (bottom, middle, top))
        fields.update(shine=0.18, shine_y=25, caption_x=51, caption_y=19.5, ink='#e8e8e8')
    elif state == 'disabled':
        top, middle, bottom = '#485263', '#3c4554', '#333b48'
        fields.update(border='#151a22', shine=0.12, ink='#8b94a4', shadow=0)
    fields.update(top=top, middle=middle, bottom=bottom)
    fields.update(text_x=fields['caption_x'] + 0.8, text_y=fields['caption_y'] + 0.8)
    return flatten(render('button.svg', 100, 28, **fields), WELL)


BUTTON_SETS = [  # caption, scheme, (normal, hot, pressed, disabled)
    ('Autoplay', 'green', (150, 151, 152, 264)),
    ('Stop', 'red', (153, 154, 155, 259)),
    ('Play Hint', 'blue', (144, 145, 146, 262)),
    ('Show Hint', 'blue', (147, 148, 149, 263)),
    ('Collapse', 'slate', (138, 139, 140, 260)),
    ('Expand', 'slate', (141, 142, 143, 261)),
]

# --- board view sprites -----------------------------------------------------------------------

HAND = 'translate(0 0)'
PLAY = 'translate(19 0) scale(-1 1)'


def figure(colour, transform, width=21, height=26):
    return sprite('sprite_figure.svg', width, height, fill=CARD_COLOURS[colour],
                  transform=transform)


def half(colour, transform, left):
    return figure(colour, transform).crop(left, 0, 10, 24)


def glyph(name):
    rows = GLYPHS[name]
    pic = Picture(len(rows[0]), len(rows))
    stamp(pic, rows, 0, 0, (0, 0, 0))
    return pic


def label(svg_fill, text, width, height, ink, text_y, outline='#000000'):
    pic = sprite('label.svg', width, height, fill=svg_fill, outline=outline,
                 radius=(height - 1) / 2)
    small = {ch: GLYPHS['small ' + ch] for ch in text}
    stamp_text(pic, small, text, (width - text_width(small, text)) // 2, text_y, ink)
    return pic


def power_up(kind, grey):
    if kind == 'wild':
        fill = '#9aa1a8' if grey else '#3fbf4e'
        return sprite('wild_emblem.svg', 13, 10, fill=fill)
    fill = '#9aa1a8' if grey else '#3a7be0'
    return label(fill, '+2', 20, 11, (250, 250, 250), 3)


PICTURES = {}


def add(ident, make):
    PICTURES[ident] = make


def define():
    add(156, skin)
    for caption, scheme, ids in BUTTON_SETS:
        for ident, state in zip(ids, ('normal', 'hot', 'pressed', 'disabled')):
            add(ident, lambda c=caption, s=scheme, st=state: button(c, s, st))
    for colour, hand, play, hand_half, play_half in [
            ('green', 159, 195, 213, 219), ('red', 158, 197, 215, 217),
            ('purple', 172, 196, 214, 216), ('yellow', 171, 194, 208, 218)]:
        add(hand, lambda c=colour: figure(c, HAND))
        if colour == 'green':
            add(play, lambda c=colour: figure(c, PLAY, 19, 24))
        else:
            add(play, lambda c=colour: figure(c, PLAY))
        add(hand_half, lambda c=colour: half(c, HAND, 9))
        add(play_half, lambda c=colour: half(c, PLAY, 0))
    for ident, name in zip(range(173, 183), '912345678'):
        add(ident, lambda n=name: glyph(n))
    for ident, name in [(182, 'T'), (198, 'W')]:
        add(ident, lambda n=name: glyph(n))
    add(201, lambda: power_up('wild', False))
    add(202, lambda: power_up('plus', False))
    add(224, lambda: power_up('plus', True))
    add(225, lambda: power_up('wild', True))
    add(206, lambda: label('#ffd23f', 'PICK', 27, 16, (60, 40, 0), 6, '#6b4a00'))
    add(207, lambda: label('#b9bcc2', 'PICK', 27, 16, (92, 96, 104), 6, '#5c6068'))
    add(244, lambda: sprite('hint_arrow.svg', 23, 23))
    add(247, lambda: sprite('marker_spot.svg', 35, 33))
    add(248, lambda: label('#3aa64a', 'UNDO', 30, 13, (250, 250, 250), 4, '#0e3a16'))


# The 2x sizes serve screens of 1.5 device pixels per pixel or more.
ICON_SET = [(128, 'icon_app.svg', (32, 64)), (128, 'icon_app_small.svg', (16,)),
            (133, 'icon_play.svg', (16, 32)), (134, 'icon_folder.svg', (16, 32))]


def export_icons(wanted):
    os.makedirs(ICONS, exist_ok=True)
    for ident, svg, sizes in ICON_SET:
        if wanted and ident not in wanted:
            continue
        for size in sizes:
            out = os.path.join(ICONS, '%d-%d.png' % (ident, size))
            subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size),
                            os.path.join(HERE, svg), '-o', out], check=True)
            print('icon', out)


def doubled():
    """The pictures that also come at 2x: the ones drawn large and smooth (the skin and the
    button faces). The board view's sprites and pixel glyphs are enlarged as they are."""
    return {156} | {ident for _, _, ids in BUTTON_SETS for ident in ids}


def main(argv):
    global SCALE
    wanted = {int(a) for a in argv}
    define()
    for ident, make in sorted(PICTURES.items()):
        if wanted and ident not in wanted:
            continue
        SCALE = 1
        pic = make()
        write_bmp(pic, os.path.join(BITMAPS, '%d.bmp' % ident))
        print('bitmap %d: %d x %d' % (ident, pic.width, pic.height))
        if ident in doubled():
            SCALE = 2
            pic = make()
            os.makedirs(DOUBLES, exist_ok=True)
            write_png(pic, os.path.join(DOUBLES, '%d.png' % ident))
            print('bitmap %d at 2x: %d x %d' % (ident, pic.width, pic.height))
    SCALE = 1
    export_icons(wanted)


if __name__ == '__main__':
    main(sys.argv[1:])
