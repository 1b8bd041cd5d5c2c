"""The fifteen starting layouts, as drawn in the Options previews, keyed by preview bitmap id.

The game's pattern table (core/patterns.cpp) is the one source of the grids: they are read
from its pictures, and each pattern's preview id from its choice table and
resources/resource_ids.h, so that a pattern changed or added there is drawn as it is played.
"""

import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BOARD_SIZE = 10


def _preview_ids(ids_text):
    return {name: int(value)
            for name, value in re.findall(r"#define\s+(IDB_PREVIEW_\w+)\s+(\d+)", ids_text)}


def read_patterns(patterns_cpp=ROOT / "core/patterns.cpp",
                  resource_ids=ROOT / "resources/resource_ids.h"):
    """Preview bitmap id -> rows 1..10, top to bottom: '.' no hole, 'o' empty hole, 'X' marble."""
    source = patterns_cpp.read_text(encoding="utf-8")
    ids = _preview_ids(resource_ids.read_text(encoding="utf-8"))
    choices = re.findall(r"\{(\d+),\s*\"[^\"]*\",\s*(IDB_PREVIEW_\w+)\}", source)
    pictures = source[source.index("PATTERN_PICTURES"):]
    rows = [row.replace(" ", "") for row in re.findall(r"^\s*\"([.oX ]+)\",", pictures, re.M)]
    if not choices or len(rows) != BOARD_SIZE * len(choices):
        raise ValueError(f"{patterns_cpp}: {len(choices)} patterns listed but {len(rows)} "
                         "picture rows found")
    patterns = {}
    for number, name in choices:
        first = (int(number) - 1) * BOARD_SIZE
        grid = rows[first:first + BOARD_SIZE]
        if any(len(row) != BOARD_SIZE for row in grid):
            raise ValueError(f"{patterns_cpp}: pattern {number} has a row of the wrong length")
        patterns[ids[name]] = grid
    return patterns


PATTERNS = read_patterns()

# The Broken Heart preview fills row 4 edge to edge, unlike its board.
PREVIEW_OVERRIDES = {198: {(4, 1): "X", (4, 10): "X"}}
