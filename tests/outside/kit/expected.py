"""What a player sees the game do, written once for every outside test.
Each figure is stated from the behaviour; none is read from the program.
"""

# Layout: the view takes the left nine tenths of the client area at its
# full height; the controls stand in one column at 92 % of the width, the
# label at 10 %, Restart at 40 % and the spin button at 70 % of the height.
# Every product is truncated toward zero, exactly: in percent, so that a
# product that lands on a whole number stays there.
VIEW_SHARE = 90
COLUMN_AT = 92
LABEL_AT = 10
RESTART_AT = 40
SPIN_AT = 70

# The main window asks for its outer frame at (10, 10), 1254 x 710.
FRAME_ASKED = (10, 10, 1254, 710)

# Before the first layout the controls stand where they are made for that
# frame: points on Restart and on the spin button's "+", client coordinates.
CONTROLS_MADE_AT = ((1178, 152), (1197, 228))

# The board: 15 columns, the panel reaching 0.6 of a cell past them on
# either side, so 15 + 2 x 0.6 = 15.2 cells wide.
BOARD_COLUMNS = 15
PANEL_CELLS = 15.2

# The game clock: 800 ms a row at the start; the spin button's "+"
# shortens the period by a fifth, its "-" lengthens it by a fifth (each
# truncated), up to the longest period a clock holds; a period of 0 stops
# the clock for good.
FIRST_PERIOD_MS = 800
LONGEST_PERIOD_MS = 2**31 - 1

# Titles: the OpenGL report's, the main window's; every other box of the
# program (game over, "close!", "No context!") has none.
REPORT_TITLE = "OpenGl Info"
MAIN_TITLE = "Blokka"
FIRST_FRAME_TITLE = "Opengl"

# The untitled boxes told apart by the width of their client area:
# "close!" is the shortest text, "No context!" next, "Game Over! Nb de
# Lignes : N " the longest.
CLOSE_BOX_BELOW = 130
NO_CONTEXT_BOX_BELOW = 200
# No box of the program's is larger; the toolkit's assertion dialog is.
LARGEST_BOX = (600, 300)
# With OpenGL the report lists the extensions and is tall; without, small.
EMPTY_REPORT_BELOW = 400

# Pixel kinds (see picture.py): thresholds well apart from the view's and
# the toolkit's own colours: black, greys 52 and 99, near-white 240 up.
PIXEL_KINDS = {
    "backdrop_max": 20,      # the brightest channel at most this: black
    "colour_spread": 40,     # brightest minus darkest channel: coloured
    "grey_spread": 12,       # at most this: grey (else "other")
    "panel": (30, 75),       # mean of a grey: the panel
    "outline": (80, 130),    # the cell outlines
    "light_min": 225,        # the toolkit's background
}


def scaled(percent, length):
    return length * percent // 100


def faster(period_ms):
    return period_ms * 4 // 5


def slower(period_ms):
    return min(period_ms * 6 // 5, LONGEST_PERIOD_MS)


def view_size(client_width, client_height):
    return scaled(VIEW_SHARE, client_width), client_height
