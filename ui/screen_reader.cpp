// The game's part of the accessibility tree: a cell's content, row and column, the
// Completion picture's words, the splash as a button, and what happened on the board since
// the tree was last told, compared on the game's records (a Hint's blinking pictures are
// no change of position).
#include "ui/screen_reader.h"

#include <cstdlib>
#include <optional>

#include "core/game_records.h"
#include "resources/resource_ids.h"

namespace {

// Gives windows their accessible names and turns changes on the board into sentences.
// DescribeForScreenReader labels one node at a time from the live records, while
// NarrateForScreenReader compares Board with the copy kept in narrator and looks in the before and
// after trees for the ending picture. NarrateBoard renews that copy on each call, so a change is
// told once. StartScreenReader has to run after Board is filled, because it takes the first copy
// and installs both hooks.
struct Narrator {
    std::optional<CellGrid> board;  // as it was last told
};
Narrator narrator;

const char* CellWords(std::int32_t cell) {
    switch (cell) {
        case CELL_EMPTY:
            return "hole";
        case CELL_MARBLE:
            return "marble";
        case CELL_SELECTED:
            return "picked marble";
        default:
            return "";
    }
}

// A picked marble still counts as a marble, so picking one up neither empties nor fills its cell.
bool HasMarble(std::int32_t cell) {
    return cell == CELL_MARBLE || cell == CELL_SELECTED;
}

std::string Place(const CellPosition& cell, bool capital) {
    return std::string(capital ? "Row " : "row ") + std::to_string(cell.row) + ", column " +
           std::to_string(cell.column);
}

std::string Left() {
    return std::to_string(gameState.piecesLeft) + " left.";
}

// Of `ends`, the one two steps in a line from `to` with `over` between them.
std::optional<CellPosition> JumpEnd(const std::vector<CellPosition>& ends, const CellPosition& to,
                                    const std::vector<CellPosition>& middles) {
    // Example: with `to` at row 4, column 4, a cell at row 4, column 2 gives steps 0 and -2, so
    // the middle must be row 4, column 3. Diagonals pass too: row 2, column 2 needs row 3, column
    // 3.
    for (const CellPosition& from : ends) {
        const int rowStep = from.row - to.row, columnStep = from.column - to.column;
        // Each step must be 0 or 2 cells either way, and not both 0; the halves taken below are
        // therefore exact.
        if ((std::abs(rowStep) != 2 && rowStep != 0) ||
            (std::abs(columnStep) != 2 && columnStep != 0) || (rowStep == 0 && columnStep == 0))
            continue;
        for (const CellPosition& over : middles)
            if (over.row == to.row + rowStep / 2 && over.column == to.column + columnStep / 2)
                return from;
    }
    return std::nullopt;
}

void NarrateBoard(std::vector<std::string>* said) {
    // With no earlier copy there is nothing to compare, so this call only takes one and says
    // nothing.
    if (!narrator.board) {
        narrator.board = Board;
        return;
    }
    const CellGrid& before = *narrator.board;
    std::vector<CellPosition> emptied, filled, picked, putDown;
    // Indexes run from 1, so they serve unchanged as the spoken row and column.
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            const std::int32_t was = before[row][column], is = Board[row][column];
            if (was == is) continue;
            const CellPosition cell{row, column};
            if (HasMarble(was) && is == CELL_EMPTY) emptied.push_back(cell);
            if (was == CELL_EMPTY && HasMarble(is)) filled.push_back(cell);
            if (was == CELL_MARBLE && is == CELL_SELECTED) picked.push_back(cell);
            if (was == CELL_SELECTED && is == CELL_MARBLE) putDown.push_back(cell);
        }
    }
    // `before` refers to this same copy and must not be read past here; the four lists hold what
    // is needed. Renewing it ahead of the returns keeps a change from being told twice.
    narrator.board = Board;
    // A jump empties its start and the cell jumped over, and fills its landing cell. The emptied
    // list serves as both ends and middles, since only the distance from the landing cell tells
    // the two apart.
    if (emptied.size() == 2 && filled.size() == 1) {
        if (const auto from = JumpEnd(emptied, filled[0], emptied)) {
            said->push_back(Place(*from, true) + " jumped to " + Place(filled[0], false) + ". " +
                            Left());
            return;
        }
    }
    // Taking a jump back is the mirror image: the landing cell empties while the start and the
    // jumped cell fill.
    if (emptied.size() == 1 && filled.size() == 2) {
        if (const auto back = JumpEnd(filled, emptied[0], filled)) {
            const bool pickedAgain = Board[back->row][back->column] == CELL_SELECTED;
            said->push_back("Jump taken back: " + Place(*back, false) +
                            (pickedAgain ? " is picked again. " : " is a marble again. ") + Left());
            return;
        }
    }
    // A jump or its undoing changes exactly three cells, so four or more are told as a whole new
    // board. Picks are not counted.
    if (emptied.size() + filled.size() > 3) {
        said->push_back("New board: " + std::to_string(gameState.piecesLeft) + " marbles.");
        return;
    }
    // Put down comes before picked, so moving the pick to another marble is heard in that order.
    for (const CellPosition& cell : putDown)
        said->push_back("Put down " + Place(cell, false) + ".");
    for (const CellPosition& cell : picked) said->push_back("Picked " + Place(cell, false) + ".");
}

// Searches depth first from the node itself and needs both the role and the exact name to match.
bool HasNode(const AccessibleNode& node, AccessibleRole role, const std::string& name) {
    if (node.role == role && node.name == name) return true;
    for (const AccessibleNode& child : node.children)
        if (HasNode(child, role, name)) return true;
    return false;
}

}  // namespace

// NarrateForScreenReader finds the Completion picture by this very text, so the picture's name
// must keep coming from here.
std::string EndingText() {
    if (gameState.won) return "You won! One marble left.";
    return "No more jumps: " + std::to_string(gameState.piecesLeft) + " marbles left.";
}

void DescribeForScreenReader(Window window, AccessibleNode* node) {
    if (window == uiHandles.mainWindow && gameState.splashShowing) {
        node->role = AccessibleRole::BUTTON;
        node->name = "Tarnovelle: tap to begin";
        return;
    }
    if (node->role == AccessibleRole::GRID && window == uiHandles.boardScreen) {
        node->name = "Board";
        return;
    }
    const int id = GetDialogItemId(window);
    if (node->role == AccessibleRole::PICTURE && id == IDC_COMPLETION_PICTURE) {
        node->name = EndingText();
        return;
    }
    if (GetOwner(window) != Window::NONE || window == uiHandles.boardScreen) return;
    // A control elsewhere may carry a cell's id, so the window must be the board screen's own
    // control of that id.
    if (GetDialogItem(uiHandles.boardScreen, id) != window) return;
    const auto cell = CellFromControlId(id);
    if (!cell) return;
    const std::int32_t content = Board[cell->row][cell->column];
    // Positions outside the pattern are hidden and get no row, column or name.
    if (content == CELL_NONE) {
        node->hidden = true;
        return;
    }
    node->row = cell->row;
    node->column = cell->column;
    node->value = CellWords(content);
    // Reads as, for example, "Row 4, column 3, marble".
    node->name = Place(*cell, true) + ", " + node->value;
    node->selected = content == CELL_SELECTED;
}

void NarrateForScreenReader(const AccessibleNode& before, const AccessibleNode& after,
                            std::vector<std::string>* said) {
    NarrateBoard(said);
    const std::string ending = EndingText();
    const bool endingBefore = HasNode(before, AccessibleRole::PICTURE, ending);
    const bool endingAfter = HasNode(after, AccessibleRole::PICTURE, ending);
    if (endingAfter && !endingBefore) said->push_back(ending);
    if (!endingAfter && endingBefore) said->push_back("Picture closed.");
}

void StartScreenReader() {
    narrator = Narrator{};
    // Taken before the hooks go in, so the first narration already has a board to compare with.
    narrator.board = Board;
    SetAccessibilityHooks(DescribeForScreenReader, NarrateForScreenReader);
}
