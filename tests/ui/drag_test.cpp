// Drag to jump through the real program: a press on a marble slid onto a hole and lifted
// is the two taps, and a slide that ends anywhere but on another cell adds no tap. While
// the slide goes on the marble floats under the pointer and the hole it would take is
// marked; lifted anywhere else it goes back to its cell.
#include <string>
#include <vector>

#include "platform/drawing.h"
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
        {"press and lift on the marble: a tap",
         marble,
         {marble.x + 3, marble.y - 3},
         39,
         first.fromRow,
         first.fromColumn},
        {"marble slid onto the hole: the jump", marble, hole, 38, 0, 0},
        {"marble slid onto another marble: that one picked", marble, over, 39, overRow, overColumn},
        {"marble slid onto a label: picked only", marble, labelPoint, 39, first.fromRow,
         first.fromColumn},
        {"marble slid onto the menu bar: picked only",
         marble,
         {GAME_BUTTON_X, MENU_BAR_Y},
         39,
         first.fromRow,
         first.fromColumn},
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

// The picked marble carried step by step: lifted from its cell, floating under the pointer,
// the hole marked only while the pointer is over the hole that takes the jump; then lifted
// on the hole (the jump), on a label or off the frame (back to its cell, still picked), or
// slid within its own cell (a tap, as ever: nothing floats).
TEST_F(DragTest, TheCarriedMarbleFloatsAndMarksItsHole) {
    const Jump first = StartDiamond().front();
    const int overRow = (first.fromRow + first.toRow) / 2;
    const int overColumn = (first.fromColumn + first.toColumn) / 2;
    const Point marble = CellCentre(first.fromRow, first.fromColumn);
    const Point over = CellCentre(overRow, overColumn);
    const Point hole = CellCentre(first.toRow, first.toColumn);
    const Rect label = headless::WindowScreenRect(FrontControl(IDC_PIECES_LEFT));
    const Point labelPoint{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    // The picked marble's picture, which floats with its corners see-through.
    Canvas picked;
    session().Call([&] {
        picked = *BitmapPixels(LoadBitmap(uiHandles.instance, gameOptions.selectedMarbleBitmapId));
    });
    ASSERT_EQ(picked.width, 20);
    const auto floatsAt = [&](Point at) {
        const std::vector<std::uint32_t> screen = session().Screen();
        int drawn = 0, wrong = 0;
        for (int y = 0; y < picked.height; ++y) {
            for (int x = 0; x < picked.width; ++x) {
                if (picked.At(x, y) == picked.At(0, 0)) continue;
                const int sx = at.x - picked.width / 2 + x, sy = at.y - picked.height / 2 + y;
                ++drawn;
                if (screen[std::size_t(sy) * SCREEN_WIDTH + std::size_t(sx)] != picked.At(x, y))
                    ++wrong;
            }
        }
        return drawn > 200 && wrong == 0;
    };
    const auto dropHoles = [&] {
        int count = 0;
        for (int row = 1; row <= BOARD_SIZE; ++row)
            for (int column = 1; column <= BOARD_SIZE; ++column)
                count += CellPicture(row, column) == IDB_DROP_HOLE;
        return count;
    };

    struct Case {
        const char* what;
        Point liftedAt;
        int piecesLeft;
        bool stillPicked;
    };
    const Case cases[] = {
        {"lifted on the hole: the jump", hole, 38, false},
        {"lifted on a label: back, still picked", labelPoint, 39, true},
        {"lifted off the frame: back, still picked", {-1, -1}, 39, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameMenu(NEW_GAME_ITEM_Y);
        if (QuestionShowing()) Answer(ANSWER_YES);
        const std::vector<std::uint32_t> before = session().Screen();
        session().PointerDown(marble.x, marble.y);
        ASSERT_EQ(CellPicture(first.fromRow, first.fromColumn), gameOptions.selectedMarbleBitmapId);
        // Over the marble it would jump: carried, but no hole marked there.
        session().PointerMove(over.x + 3, over.y - 2);
        EXPECT_EQ(CellPicture(first.fromRow, first.fromColumn), IDB_EMPTY_HOLE) << "not lifted";
        EXPECT_TRUE(floatsAt({over.x + 3, over.y - 2}));
        EXPECT_EQ(dropHoles(), 0);
        // Over the hole: marked.
        session().PointerMove(hole.x - 4, hole.y + 5);
        EXPECT_EQ(CellPicture(first.toRow, first.toColumn), IDB_DROP_HOLE);
        EXPECT_EQ(dropHoles(), 1);
        EXPECT_TRUE(floatsAt({hole.x - 4, hole.y + 5}));
        // Then on a label: the mark goes.
        session().PointerMove(labelPoint.x, labelPoint.y);
        EXPECT_EQ(dropHoles(), 0);
        EXPECT_TRUE(floatsAt(labelPoint));
        if (c.liftedAt.x >= 0) session().PointerMove(c.liftedAt.x, c.liftedAt.y);
        session().PointerUp(c.liftedAt.x, c.liftedAt.y);
        EXPECT_EQ(gameState.piecesLeft, c.piecesLeft);
        EXPECT_EQ(gameState.marbleSelected, c.stillPicked);
        EXPECT_EQ(dropHoles(), 0);
        EXPECT_FALSE(floatsAt(labelPoint)) << "the marble still floats";
        if (c.stillPicked) {
            EXPECT_EQ(CellPicture(first.fromRow, first.fromColumn),
                      gameOptions.selectedMarbleBitmapId);
            // As a tap picks it: the screen is the one a tap on the marble makes.
            session().Tap(marble.x, marble.y);  // put down
            EXPECT_EQ(session().Screen(), before);
        }
    }

    // A press that slides within its own cell is a tap: nothing lifted, nothing floats.
    GameMenu(NEW_GAME_ITEM_Y);
    if (QuestionShowing()) Answer(ANSWER_YES);
    session().PointerDown(marble.x, marble.y);
    const std::vector<std::uint32_t> picked1 = session().Screen();
    session().PointerMove(marble.x + 4, marble.y + 4);
    EXPECT_EQ(session().Screen(), picked1);
    session().PointerUp(marble.x + 4, marble.y + 4);
    EXPECT_EQ(session().Screen(), picked1);
    EXPECT_TRUE(gameState.marbleSelected);
}

}  // namespace
}  // namespace game_test
