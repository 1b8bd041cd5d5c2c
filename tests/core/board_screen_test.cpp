// Board screen tests: cell ids, where each cell sits, taps reaching the rules, answers.
#include <string>

#include "tests/game_fixture.h"

namespace {

using game_test::GameTest;

// Cell ids have a gap: 1001 is (1, 1), 1002 and 1003 are no cells, and 1004 to 1102 run on in
// reading order. From 1004 up, id - 1003 counts cells from zero, so 1022 gives 19, which is row 19
// / 10 + 1 = 2 and column 19 % 10 + 1 = 10.
TEST(CellFromControlIdTest, IsTheInverseOfTheControlTable) {
    ResetGameRecords();
    // This test runs without the GameTest fixture, so it fills the table itself before reading it.
    InitCellControlTable();
    struct Case {
        int id, row, column;
    };
    for (const Case c :
         {Case{1001, 1, 1}, Case{1004, 1, 2}, Case{1012, 1, 10}, Case{1013, 2, 1},
          Case{1022, 2, 10}, Case{1023, 3, 1}, Case{1093, 10, 1}, Case{1102, 10, 10}}) {
        const auto cell = CellFromControlId(c.id);
        ASSERT_TRUE(cell.has_value()) << c.id;
        EXPECT_EQ(cell->row, c.row) << c.id;
        EXPECT_EQ(cell->column, c.column) << c.id;
        EXPECT_EQ(CellControlTable[c.row][c.column], c.id);
    }
    // A table slot holds one id, so two accepted ids cannot both pass the lookup for the same
    // cell. A count of 100 therefore means that the whole 10 × 10 board is covered.
    int cells = 0;
    for (int id = -1; id <= 1200; ++id) {
        const auto cell = CellFromControlId(id);
        if (!cell) continue;
        ++cells;
        ASSERT_GE(cell->row, 1);
        ASSERT_LE(cell->row, BOARD_SIZE);
        ASSERT_GE(cell->column, 1);
        ASSERT_LE(cell->column, BOARD_SIZE);
        EXPECT_EQ(CellControlTable[cell->row][cell->column], id);
    }
    EXPECT_EQ(cells, 100);
    // 1002 and 1003 are the gap in the numbering, 1103 is the first id past the last cell, and
    // 1109 and 1111 are the board's two number labels.
    for (int id : {0, 1, 1000, 1002, 1003, 1103, 1109, 1111}) EXPECT_FALSE(CellFromControlId(id));
    // Row 0 and column 0 are not cells. Their zeros let the table be indexed with rows and columns
    // that start at 1.
    for (int i = 0; i < CONTROL_TABLE_SIZE; ++i) {
        EXPECT_EQ(CellControlTable[0][i], 0);
        EXPECT_EQ(CellControlTable[i][0], 0);
    }
}

TEST(GameRecordsTest, ValuesAtLoad) {
    // Two fields are set to other values first, so the checks below fail if the reset leaves old
    // values standing.
    gameState.gameInProgress = true;
    gameOptions.patternNumber = 7;
    ResetGameRecords();
    EXPECT_EQ(gameOptions.patternNumber, 1);
    // The numbers are the red marble, the selected red marble and the empty hole. Renumbering
    // those pictures without changing the defaults to match fails here.
    EXPECT_EQ(gameOptions.marbleBitmapId, 109);
    EXPECT_EQ(gameOptions.selectedMarbleBitmapId, 141);
    EXPECT_EQ(gameOptions.emptyHoleBitmapId, 105);
    EXPECT_TRUE(gameOptions.soundOn);
    EXPECT_FALSE(gameState.gameInProgress);
    EXPECT_FALSE(gameState.marbleSelected);
    // A braced list in a range loop needs one common type, so changing the type of one of these
    // fields stops the test from compiling.
    for (const std::int32_t field :
         {gameState.selectedRow, gameState.selectedColumn, gameState.selectedControlId,
          gameState.piecesLeft, gameState.clockMinutes, gameState.clockSeconds,
          gameState.outcomeIndex}) {
        EXPECT_EQ(field, 0);
    }
    EXPECT_FALSE(gameState.won);
    EXPECT_TRUE(gameState.splashShowing);
    EXPECT_EQ(gameState.helpPage, 1);
    EXPECT_EQ(uiHandles.mainWindow, Window::NONE);
    EXPECT_EQ(uiHandles.boardScreen, Window::NONE);
    EXPECT_EQ(uiHandles.menuBar, Window::NONE);
    for (const std::uint32_t word : uiHandles.activationInfo.words) EXPECT_EQ(word, 0u);
    EXPECT_EQ(sizeof uiHandles.activationInfo, 12u);
}

TEST(BoardReadingTest, OutsideThePlayingAreaIsNoHole) {
    ResetGameRecords();
    InitPatternTable();
    CopyPatternToBoard();  // Full Board: a marble in every corner
    for (int i = 1; i <= BOARD_SIZE; ++i) {
        // Besides the frame at 0 and 11, this reads at -5 and 99, so ReadBoard has to check the
        // range before it indexes. Clamping to the nearest cell would fail too: (0, 1) would
        // become (1, 1), which holds a marble.
        for (const auto& [row, column] : {std::pair{0, i}, std::pair{11, i}, std::pair{i, 0},
                                          std::pair{i, 11}, std::pair{-5, i}, std::pair{i, 99}}) {
            EXPECT_EQ(ReadBoard(row, column), CELL_NONE) << row << "," << column;
        }
    }
    EXPECT_EQ(ReadBoard(1, 1), CELL_MARBLE);
    EXPECT_EQ(ReadBoard(10, 10), CELL_MARBLE);
    EXPECT_EQ(ReadBoard(5, 6), CELL_EMPTY);
    // The frame of the stored grid stays as it was.
    for (int i = 0; i < FRAMED_SIZE; ++i) {
        EXPECT_EQ(Board[0][i], CELL_NONE);
        EXPECT_EQ(Board[11][i], CELL_NONE);
        EXPECT_EQ(Board[i][0], CELL_NONE);
        EXPECT_EQ(Board[i][11], CELL_NONE);
    }
}

using BoardScreenTest = GameTest;

TEST_F(BoardScreenTest, EachCellSitsWhereItsRowAndColumnSay) {
    // Positions are measured from cell (1, 1), so moving the whole grid does not break this test,
    // but shifting one cell within it does.
    const Rect first = headless::WindowScreenRect(CellControl(1, 1));
    for (int id = 1001; id <= 1102; ++id) {
        if (id == 1002 || id == 1003) continue;
        const Window control = GetDialogItem(uiHandles.boardScreen, id);
        ASSERT_NE(control, Window::NONE) << id;
        const Rect rect = headless::WindowScreenRect(control);
        // Cells are 12 dialog units apart, 20 pixels, and show 20 × 20 pictures.
        const int column = (rect.left - first.left) / 20 + 1;
        // A cell 20 pixels below the first gives 20 / 20 + 1 = row 2.
        const int row = (rect.top - first.top) / 20 + 1;
        // Integer division would hide a small shift: a cell 7 pixels too far right still yields
        // the same column. The remainders must be zero to rule that out.
        EXPECT_EQ((rect.left - first.left) % 20, 0) << id;
        EXPECT_EQ((rect.top - first.top) % 20, 0) << id;
        EXPECT_EQ(rect.right - rect.left, 20) << id;
        EXPECT_EQ(rect.bottom - rect.top, 20) << id;
        const auto cell = CellFromControlId(id);
        ASSERT_TRUE(cell) << id;
        EXPECT_EQ(cell->row, row) << id;
        EXPECT_EQ(cell->column, column) << id;
    }
    EXPECT_EQ(GetDialogItem(uiHandles.boardScreen, 1002), Window::NONE);
    EXPECT_EQ(GetDialogItem(uiHandles.boardScreen, 1003), Window::NONE);
}

TEST_F(BoardScreenTest, ATapOnEachCellReachesTheRulesWithItsRowAndColumn) {
    NewGame();  // Full Board: every cell but (5, 6) holds a marble
    for (int row = 1; row <= BOARD_SIZE; ++row) {
        for (int column = 1; column <= BOARD_SIZE; ++column) {
            // The empty hole cannot be picked. The marble from the tap before is still picked as
            // the loop goes on, so the later taps also show that picking another marble moves the
            // selection.
            if (row == 5 && column == 6) continue;
            TapCellOnScreen(row, column);
            ASSERT_TRUE(gameState.marbleSelected);
            EXPECT_EQ(gameState.selectedRow, row);
            EXPECT_EQ(gameState.selectedColumn, column);
            EXPECT_EQ(gameState.selectedControlId, CellId(row, column));
            EXPECT_EQ(CellPicture(row, column), IDB_SELECTED_RED);
        }
    }
}

TEST_F(BoardScreenTest, LabelsSeparatorAndOtherIdsDoNothing) {
    NewGame();
    // A marble is picked beforehand so that a stray tap or command that drops or moves the
    // selection shows up in the marks and the selected cell. The sounds are cleared afterwards, so
    // the pick's own sound does not count.
    TapCell(2, 2);
    session().ClearSounds();
    const std::string before = BoardMarks();

    for (const int id : {IDC_PIECES_LEFT, IDC_ELAPSED}) {
        const Rect rect = headless::WindowScreenRect(GetDialogItem(uiHandles.boardScreen, id));
        session().Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // The "Pieces Left:" caption (6 dialog units down) and the separator line (18 units
    // down), counted up from the first row of cells (27 units down).
    const Rect cell = headless::WindowScreenRect(CellControl(1, 1));
    // Twelve dialog units are 20 pixels. The caption starts 27 - 6 = 21 units, or 35 pixels, above
    // the cells, so 30 pixels up lands inside it. The separator is 27 - 18 = 9 units, or 15
    // pixels, up.
    session().Tap(cell.left + 5, cell.top - 30);
    session().Tap(cell.left + 5, cell.top - 15);
    // 40012 is the New Game menu command: sent to the board screen itself, it must leave the board
    // alone. ID_OK has no place in this list, because it ends the screen and answers 1.
    for (const int id : {0, 2, 1002, 1003, 1103, 1109, 1111, 40012}) {
        // Starting at -1 makes sure that the 0 checked below came from the call.
        LResult result = -1;
        Call([&] { result = SendMessage(uiHandles.boardScreen, MSG_COMMAND, WParam(id), 0); });
        EXPECT_EQ(result, 0) << id;
    }
    EXPECT_EQ(BoardMarks(), before);
    EXPECT_EQ(gameState.selectedRow, 2);
    EXPECT_EQ(gameState.selectedColumn, 2);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(IsWindowVisible(uiHandles.boardScreen));
}

TEST_F(BoardScreenTest, ACellCommandIsTakenWhateverItsNotification) {
    NewGame();
    // The low 16 bits carry the control id and the high 16 the notification. Here the id is 1026
    // and the whole value 5 × 65536 + 1026 = 328706, so a handler that compared all of wParam with
    // the id would miss the cell.
    const WParam wParam = WParam(CellId(3, 4)) | (WParam(5) << 16);
    LResult result = -1;
    Call([&] { result = SendMessage(uiHandles.boardScreen, MSG_COMMAND, wParam, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Board[3][4], CELL_SELECTED);
}

TEST_F(BoardScreenTest, TheProcedureAnswers) {
    const Window board = uiHandles.boardScreen;
    struct Case {
        std::uint32_t message;
        WParam wParam;
        LResult result;
    };
    // No game has been started, so the cell command and the timer tick must be answered with 0 in
    // that state too.
    const Case cases[] =
        {
            {MSG_INIT_DIALOG, 0, 1}, {MSG_COMMAND, 1004, 0}, {MSG_COMMAND, 1103, 0},
            {MSG_TIMER, 1, 0},       {MSG_TAP, 0, 0},        {MSG_PAINT, 0, 0},
            {MSG_COMMAND, ID_OK, 1},  // last: it ends the board screen
        };
    for (const Case& c : cases) {
        LResult result = -1;
        // The procedure is called directly, so these are its own return values.
        Call([&] { result = BoardScreenProc(board, c.message, c.wParam, 0); });
        EXPECT_EQ(result, c.result) << c.message << " " << c.wParam;
    }
}

}  // namespace
