"""The fifteen starting layouts, as drawn in the Options previews, keyed by preview bitmap id."""

# Rows 1..10 top to bottom, columns 1..10 left to right: '.' no hole, 'o' empty hole, 'X' marble.
PATTERNS = {
    144: ["XXXXXXXXXX"] * 4 + ["XXXXXoXXXX"] + ["XXXXXXXXXX"] * 5,
    145: ["...XXXX..."] * 3 + ["XXXXXXXXXX", "XXXXXoXXXX", "XXXXXXXXXX", "XXXXXXXXXX"] +
         ["...XXXX..."] * 3,
    163: ["..........", "....XX....", "...XXXX...", "..XXXXXX..", ".XXXXoXXX.", ".XXXXXXXX.",
          "..XXXXXX..", "...XXXX...", "....XX....", ".........."],
    183: ["XXX....XXX"] * 7 + ["XXXXXXXXXX", "oXXXXXXXXo", "ooXXXXXXoo"],
    184: ["....XX....", "....XX....", "...XXXX...", "...XXXX...", "..XXXXXX..", "..XXXXXX..",
          ".XXXXXXXX.", ".XXXXXXXX.", "XXXXXXXXXX", "oXXXXXXXXX"],
    185: ["XXXXXXXXXo", "XXXXXXXXXX", ".XXXXXXXX.", ".XXXXXXXX.", "..XXXXXX..", "..XXXXXX..",
          "...XXXX...", "...XXXX...", "....XX....", "....XX...."],
    189: ["oooooooooo", "XXXXXXXXXX", "XXXXXXXXXX"] * 3 + ["oooooooooo"],
    190: ["...XXXX...", "..XXXXXX..", ".XXXXXXXX.", "XXXXXXXXXX", "XXXXXoXXXX", "XXXXXXXXXX",
          "XXXXXXXXXX", ".XXXXXXXX.", "..XXXXXX..", "...XXXX..."],
    188: ["XX......XX", ".XX....XX.", "..XXXXXX..", "...XXXX...", "...XooX...", "...XooX...",
          "...XXXX...", "..XXXXXX..", ".XX....XX.", "XX......XX"],
    195: ["XXXXXXX...", "......oXX.", "...XXXXXoX", "..XooooXoX", ".XoXXooXoX", ".XXooXXooX",
          ".XXoXoXoX.", ".XoXXXooX.", "..XooooX..", "...XXXX..."],
    196: ["XXXXXXXXXX", "XXXXXXXXXX", "XX..oo..XX", "XX...o..XX", "XXo.ooooXX", "XXoooo.oXX",
          "XX..o...XX", "XX..oo..XX", "XXXXXXXXXX", "XXXXXXXXXX"],
    198: ["..........", "..XX..XX..", ".XXX..XXX.", ".XXXXXXXX.", "XXXXXXXXXX", "XXXoXXoXXX",
          ".XXXXXXXX.", "..XXXXXX..", "...XXXX...", "....XX...."],
    203: ["X.X.X.....", ".X.X......", "X.X.X.....", ".X.o......", "X.X.X.....", ".X.X......",
          "X.X.X.....", ".X.X......", "X.X.X.....", ".o.X......"],
    200: ["X........X", "XX......XX", "XXXXXXXXXX", ".X.X..X.X.", ".X.XooX.X.",
          ".X..XX..X.", ".X.oooo.X.", "..X....X..", "...XXXX...", ".........."],
    204: ["XXo.X..XXo", "X.ooXXoooX", "XoX...o.o.", "oX.XXoXXXo", "X.XX..oo.X", ".X.oXXo.oX",
          ".oXXooooX.", "..XX.XoXoX", "X.oooXX.Xo", "Xoo.o..XoX"],
}

# The Broken Heart preview fills row 4 edge to edge, unlike its board.
PREVIEW_OVERRIDES = {198: {(4, 1): "X", (4, 10): "X"}}
