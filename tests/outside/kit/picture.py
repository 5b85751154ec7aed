"""The kinds of pixel the game's window shows, counted in a shot, so that a
test tells what is on the screen without a person looking.

    backdrop  black, where the view clears to
    panel     dark grey, the panel behind the board
    outline   mid grey, the outlines of the empty cells
    light     near white, the toolkit's background beside the view
    colour    clearly coloured: the cubes and the coloured column outlines
    other     anything else (text, control borders, shading)
    solid     colour pixels whose 5 x 5 neighbourhood is all colour: the
              faces of the cubes, without the thin column outlines
    ink       every pixel that is not light: what is drawn on the
              toolkit's background, such as a control's border and text

All of it is done by the imaging library's own operations on whole bands.
"""

from dataclasses import dataclass

from PIL import Image, ImageChops, ImageFilter, ImageMath

from . import expected

# Pillow 10.3 gave ImageMath.eval the name unsafe_eval, and Pillow 12 took
# the old name away; the expressions here are the kit's own.
_image_math = getattr(ImageMath, "unsafe_eval", None) or ImageMath.eval

KINDS = ("backdrop", "panel", "outline", "light", "colour", "other", "solid", "ink")


@dataclass(frozen=True)
class Tally:
    """How many pixels of a kind, and their bounding box (right and bottom
    exclusive); box is None when there are none."""
    count: int
    box: tuple

    @property
    def left(self):
        return self.box[0]

    @property
    def top(self):
        return self.box[1]

    @property
    def right(self):
        return self.box[2]

    @property
    def bottom(self):
        return self.box[3]

    @property
    def width(self):
        return self.box[2] - self.box[0]

    @property
    def height(self):
        return self.box[3] - self.box[1]


def _mask(band, test):
    return band.point(lambda v: 255 if test(v) else 0)


def _and(*masks):
    out = masks[0]
    for mask in masks[1:]:
        out = ImageChops.multiply(out, mask)
    return out


def _not(mask):
    return ImageChops.invert(mask)


def _tally(mask):
    return Tally(mask.histogram()[255], mask.getbbox())


def crop(picture, left=0, top=0, width=None, height=None):
    """A region of the picture, clipped to it (a region worked out from a
    window that is a little off still counts what is there)."""
    w, h = picture.size
    width = w - left if width is None else width
    height = h - top if height is None else height
    box = (min(max(left, 0), w), min(max(top, 0), h),
           min(max(left + width, 0), w), min(max(top + height, 0), h))
    return picture.crop(box), box[:2]


def kind_masks(picture):
    """One 0/255 mask per kind, the size of the picture."""
    r, g, b = picture.convert("RGB").split()
    high = ImageChops.lighter(ImageChops.lighter(r, g), b)
    low = ImageChops.darker(ImageChops.darker(r, g), b)
    spread = ImageChops.subtract(high, low)
    mean = _image_math("convert((a + b + c) / 3, 'L')", a=r, b=g, c=b)
    t = expected.PIXEL_KINDS
    backdrop = _mask(high, lambda v: v <= t["backdrop_max"])
    not_backdrop = _not(backdrop)
    colour = _and(not_backdrop, _mask(spread, lambda v: v >= t["colour_spread"]))
    grey = _and(not_backdrop, _mask(spread, lambda v: v <= t["grey_spread"]))
    panel = _and(grey, _mask(mean, lambda v: t["panel"][0] <= v <= t["panel"][1]))
    outline = _and(grey, _mask(mean, lambda v: t["outline"][0] <= v <= t["outline"][1]))
    light = _and(grey, _mask(mean, lambda v: v >= t["light_min"]))
    other = _not(ImageChops.add(ImageChops.add(ImageChops.add(backdrop, colour),
                                               ImageChops.add(panel, outline)), light))
    # A 5 x 5 minimum keeps colour only where its whole neighbourhood is
    # colour; the picture's edge counts as not colour.
    framed = Image.new("L", (picture.width + 4, picture.height + 4))
    framed.paste(colour, (2, 2))
    solid = framed.filter(ImageFilter.MinFilter(5)).crop((2, 2, picture.width + 2,
                                                          picture.height + 2))
    return {"backdrop": backdrop, "panel": panel, "outline": outline, "light": light,
            "colour": colour, "other": other, "solid": solid, "ink": _not(light)}


def census(picture, left=0, top=0, width=None, height=None):
    """{kind: Tally} of the region, boxes in the picture's coordinates."""
    region, (x0, y0) = crop(picture, left, top, width, height)
    tallies = {}
    for kind, mask in kind_masks(region).items():
        tally = _tally(mask)
        if tally.box:
            l, t, r, b = tally.box
            tally = Tally(tally.count, (l + x0, t + y0, r + x0, b + y0))
        tallies[kind] = tally
    return tallies


def ink_bands(picture, left=0, top=0, width=None, height=None):
    """From the top down, the bounding box of each run of rows with ink,
    separated from the next by rows without: a text area, then a row of
    buttons below it."""
    region, (x0, y0) = crop(picture, left, top, width, height)
    ink = kind_masks(region)["ink"]
    data = ink.tobytes()
    w = ink.width
    bands, start = [], None
    for y in range(ink.height + 1):
        inked = y < ink.height and data[y * w:(y + 1) * w].count(255) > 0
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            l, _, r, _ = ink.crop((0, start, w, y)).getbbox()
            bands.append((l + x0, start + y0, r + x0, y + y0))
            start = None
    return bands


def board_pixels(picture):
    """Pixels that are neither black nor the toolkit's light grey: the
    board's panel, outlines and cubes."""
    r, g, b = picture.convert("RGB").split()
    lit = _image_math("convert(((a + b + c) > 30) * 255, 'L')", a=r, b=g, c=b)
    lightest = ImageChops.darker(ImageChops.darker(r, g), b)
    pale = _mask(lightest, lambda v: v > 200)
    return _and(lit, _not(pale)).histogram()[255]


def focus_ring_pixels(picture):
    """Pixels clearly bluer than red: GTK's focus ring."""
    r, _, b = picture.convert("RGB").split()
    return _mask(ImageChops.subtract(b, r), lambda v: v > 60).histogram()[255]


def same(a, b):
    return a.size == b.size and ImageChops.difference(a.convert("RGB"), b.convert("RGB")).getbbox() is None
