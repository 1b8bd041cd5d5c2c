// Drag to jump through the real program: a press on a marble slid onto a hole and lifted
// is the two taps, and a slide that ends anywhere but on another cell adds no tap.
#include <string>
#include <vector>

#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

class DragTest : public ScreensTest {
protected:
    struct Point {
        int x, y;
    };
    Point CellCentre(int row, int column) {
        const Rect rect = headless::WindowScreenRect(CellControl(row, column));
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void DragCells(int fromRow, int fromColumn, int toRow, int toColumn) {
        const Point from = CellCentre(fromRow, fromColumn), to = CellCentre(toRow, toColumn);
        session().Drag(from.x, from.y, to.x, to.y);
    }
    // The Diamond on a fresh board, and the jumps of a win kept in the tests' data.
    std::vector<Jump> StartDiamond() {
        TapSplash();
        GameMenu(OPTIONS_ITEM_Y);
        ChooseListItem(IDC_PATTERN_BOX, 2);
        PressOk();
        return test_data::PatternEnding(3);
    }
};

TEST_F(DragTest, AGameWonByDragsSoundsAndLooksAsTheSameGameWonByTaps) {
    const std::vector<Jump> moves = StartDiamond();
    ASSERT_EQ(moves.size(), 38u);
    session().ClearSounds();
    for (const Jump& move : moves) {
        TapCellOnScreen(move.fromRow, move.fromColumn);
        TapCellOnScreen(move.toRow, move.toColumn);
    }
    ASSERT_TRUE(gameState.won);
    std::vector<int> tappedSounds = Sounds();
    const std::vector<std::uint32_t> tappedEnd = session().Screen();
    PressOk();
    const std::vector<std::uint32_t> tappedBoard = session().Screen();

    GameMenu(NEW_GAME_ITEM_Y);
    ASSERT_EQ(PiecesLeftText(), "39");
    session().ClearSounds();
    for (const Jump& move : moves) {
        const int before = gameState.piecesLeft;
        DragCells(move.fromRow, move.fromColumn, move.toRow, move.toColumn);
        ASSERT_EQ(gameState.piecesLeft, before - 1)
            << "no jump from (" << move.fromRow << ", " << move.fromColumn << ")";
    }
    EXPECT_TRUE(gameState.won);
    EXPECT_EQ(FrontImage(IDC_COMPLETION_PICTURE), IDB_WON);
    // The same sounds, a pick and a jump a move; the last, the win's, is drawn at random.
    std::vector<int> sounds = Sounds();
    ASSERT_EQ(sounds.size(), tappedSounds.size());
    EXPECT_EQ(sounds.back(), CompletionSound(gameState.outcomeIndex, true));
    sounds.pop_back();
    tappedSounds.pop_back();
    EXPECT_EQ(sounds, tappedSounds);
    EXPECT_EQ(session().Screen(), tappedEnd);
    PressOk();
    EXPECT_EQ(session().Screen(), tappedBoard);
    EXPECT_EQ(PiecesLeftText(), "1");
}

TEST_F(DragTest, OnlyADragFromOneCellToAnotherIsASecondTap) {
    const Jump first = StartDiamond().front();
    const int overRow = (first.fromRow + first.toRow) / 2;
    const int overColumn = (first.fromColumn + first.toColumn) / 2;
    const Rect label = headless::WindowScreenRect(FrontControl(IDC_PIECES_LEFT));
    const Point labelPoint{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    const Point marble = CellCentre(first.fromRow, first.fromColumn);
    const Point over = CellCentre(overRow, overColumn);
    const Point hole = CellCentre(first.toRow, first.toColumn);
    struct Case {
        const char* what;
        Point from, to;
        int piecesLeft;
        int selectedRow, selectedColumn;  // 0: no marble picked
    };
    const Case cases[] = {
        {"press and lift on the marble: a tap", marble, {marble.x + 3, marble.y - 3}, 39,
         first.fromRow, first.fromColumn},
        {"marble slid onto the hole: the jump", marble, hole, 38, 0, 0},
        {"marble slid onto another marble: that one picked", marble, over, 39, overRow,
         overColumn},
        {"marble slid onto a label: picked only", marble, labelPoint, 39, first.fromRow,
         first.fromColumn},
        {"marble slid onto the menu bar: picked only", marble, {GAME_BUTTON_X, MENU_BAR_Y}, 39,
         first.fromRow, first.fromColumn},
        {"a label slid onto the marble: nothing", labelPoint, marble, 39, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMenu(NEW_GAME_ITEM_Y);
        if (QuestionShowing()) Answer(ANSWER_YES);
        ASSERT_EQ(PiecesLeftText(), "39");
        session().Drag(c.from.x, c.from.y, c.to.x, c.to.y);
        EXPECT_FALSE(QuestionShowing());
        EXPECT_EQ(Front(), uiHandles.boardScreen) << "a menu or dialog opened";
        EXPECT_EQ(gameState.piecesLeft, c.piecesLeft);
        const bool picked = c.selectedRow != 0;
        EXPECT_EQ(gameState.marbleSelected, picked);
        if (picked) {
            EXPECT_EQ(Board[c.selectedRow][c.selectedColumn], CELL_SELECTED);
        }
    }
}

}  // namespace
}  // namespace game_test
