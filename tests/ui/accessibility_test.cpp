// The accessibility tree the platform makes of the game's screens, played by its own places
// (a tap in the middle of a node, as the page's elements do): the board, Options with its
// list open and the question box against expected outlines, the one focus following the
// keys, and what is said for a jump, a pick, an undo, a hint, a question and an ending.
#include "platform/accessibility.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/history.h"
#include "tests/pattern_endings.h"
#include "tests/ui/screens_fixture.h"

namespace game_test {
namespace {

// The pattern's number as PatternEnding takes it. It is not the place in the Options list, which
// button_bar_test.cpp gives as 2 for the same pattern.
constexpr int DIAMOND = 3;

headless::SessionOptions WithAccessibility() {
    headless::SessionOptions options;
    options.accessibility = true;
    return options;
}

// Searches depth first, a node before its children, and returns the first match or null. The name
// need only be the start of the node's name, so an empty one matches the first node of the role.
// The pointer leads into the tree passed in and is good only while that tree lives.
const AccessibleNode* Find(const AccessibleNode& node, AccessibleRole role,
                           const std::string& name) {
    if (node.role == role && node.name.rfind(name, 0) == 0) return &node;
    for (const AccessibleNode& child : node.children)
        if (const AccessibleNode* found = Find(child, role, name)) return found;
    return nullptr;
}

// Appends matches in the same order as Find meets them, without clearing the vector first. The
// pointers lead into the caller's tree, so the tree must outlive their use.
void Collect(const AccessibleNode& node, const std::function<bool(const AccessibleNode&)>& match,
             std::vector<const AccessibleNode*>* found) {
    if (match(node)) found->push_back(&node);
    for (const AccessibleNode& child : node.children) Collect(child, match, found);
}

// A file that cannot be opened gives an empty string, so in ExpectOutline a missing expected file
// shows up as a difference with the whole outline printed.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccessibilityTest : public GameTest {
protected:
    AccessibilityTest()
        : GameTest(
              [] {
                  // pendingOptions is global and would carry one test's choices into the next, so
                  // it goes back to its defaults just before the program runs.
                  pendingOptions = PendingOptions{};
                  return RealProgram();
              },
              WithAccessibility()) {}

    // A snapshot by value: a node found in it does not follow later taps or keys, so the helpers
    // ask for a new tree after each action.
    AccessibleNode Tree() { return session().AccessibilityTree(); }

    // Activates a node as the page does: a tap in its middle.
    void Activate(AccessibleRole role, const std::string& name) {
        // Held in a local because the node found below points into it.
        const AccessibleNode tree = Tree();
        const AccessibleNode* node = Find(tree, role, name);
        // A fatal assertion leaves only this function: the test is marked failed, but the caller
        // goes on to its next step.
        ASSERT_NE(node, nullptr) << "no " << AccessibleRoleName(role) << " \"" << name << "\" in\n"
                                 << AccessibilityOutline(tree);
        session().Tap((node->place.left + node->place.right) / 2,
                      (node->place.top + node->place.bottom) / 2);
    }
    // Two lookups in two trees: the item is searched for after the tap on the button has opened
    // its menu.
    void Menu(const std::string& button, const std::string& item) {
        Activate(AccessibleRole::MENU_ITEM, button);
        Activate(AccessibleRole::MENU_ITEM, item);
    }
    // The comma closing the prefix matters: without it "column 1" would also match the start of
    // "column 10".
    void Cell(int row, int column) {
        Activate(AccessibleRole::CELL,
                 "Row " + std::to_string(row) + ", column " + std::to_string(column) + ",");
    }
    // The splash, then Diamond chosen in Options' list and OK: a new game on it.
    void StartDiamond() {
        // Needs the splash still showing, since the first tap looks for its node. A test calls
        // this once, before it touches the board.
        Activate(AccessibleRole::BUTTON, "Tarnovelle: tap to begin");
        Menu("Game", "Options");
        Activate(AccessibleRole::COMBO_BOX, "Pattern");
        Activate(AccessibleRole::LIST_ITEM, "Diamond");
        Activate(AccessibleRole::BUTTON, "OK");
    }
    std::string Hint() {
        Activate(AccessibleRole::BUTTON, "Hint");
        // Waits at most 200 steps of 10 ms, two seconds of the session's clock, and stops as soon
        // as the bar's words change. If the search outlasts that, the returned text is still
        // "Looking for a win...".
        for (int i = 0; i < 200 && headless::ButtonBarText() == "Looking for a win..."; ++i)
            session().Advance(10);
        return headless::ButtonBarText();
    }

    // The tree's outline against tests/ui/accessibility/NAME.txt; with
    // TARNOVELLE_WRITE_EXPECTED=1 in the environment the file is written instead.
    void ExpectOutline(const std::string& name) {
        const std::string path =
            std::string(TARNOVELLE_SOURCE_DIR) + "/tests/ui/accessibility/" + name + ".txt";
        const std::string outline = AccessibilityOutline(Tree());
        // Only a value beginning with 1 writes; unset, empty or 0 compares as usual. When writing,
        // nothing is compared.
        if (const char* write = std::getenv("TARNOVELLE_WRITE_EXPECTED"); write && *write == '1') {
            std::ofstream(path) << outline;
            return;
        }
        EXPECT_EQ(outline, ReadFile(path)) << "expected in " << path;
    }
};

TEST_F(AccessibilityTest, TheBoardOptionsAndTheQuestionBoxAsExpected) {
    StartDiamond();
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    // Jumps 0 and 1 are played and the marble of jump 2 is picked, so three are needed.
    ASSERT_GE(ending.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        Cell(ending[std::size_t(i)].fromRow, ending[std::size_t(i)].fromColumn);
        Cell(ending[std::size_t(i)].toRow, ending[std::size_t(i)].toColumn);
    }
    // The third jump is left half made, so the outline holds a picked marble; the key then moves
    // the board's cursor.
    Cell(ending[2].fromRow, ending[2].fromColumn);
    session().Key(KEY_LEFT);
    session().Advance(5000);
    ExpectOutline("board");

    Menu("Game", "Options");
    Activate(AccessibleRole::COMBO_BOX, "Pieces");
    ExpectOutline("options_list_open");
    // One Escape for the open list and one for the dialog under it, so that the Game menu can be
    // reached again.
    session().Key(KEY_ESCAPE);
    session().Key(KEY_ESCAPE);

    // Two jumps in, a game is running, so New Game asks before it abandons it. The question is
    // what this outline records.
    Menu("Game", "New Game");
    ExpectOutline("question");
}

// One node has the focus, and it is the one the keys move: the board's cursor, the
// dialogs' tab order, the open menu's highlight and the open list's.
TEST_F(AccessibilityTest, TheFocusIsOneNodeAndFollowsTheKeys) {
    auto focused = [&] {
        std::vector<const AccessibleNode*> found;
        const AccessibleNode tree = Tree();
        Collect(
            tree, [](const AccessibleNode& node) { return node.focused; }, &found);
        EXPECT_EQ(found.size(), 1u) << AccessibilityOutline(tree);
        // Returns a copy of the name, as the tree ends with the lambda. With no focused node the
        // empty string makes the caller's comparison fail as well, and found[0] is not read.
        return found.empty() ? std::string() : found[0]->name;
    };
    EXPECT_EQ(focused(), "Tarnovelle: tap to begin");
    StartDiamond();
    EXPECT_EQ(focused(), "Row 5, column 5, marble");
    struct Step {
        int key;
        std::string focus;
    };
    // The steps build on one another: F10 starts from the cell the arrows reached, and Escape must
    // bring the focus back to that same cell, row 4, column 4.
    const Step steps[] = {
        {KEY_UP, "Row 4, column 5, marble"},
        {KEY_LEFT, "Row 4, column 4, marble"},
        {KEY_F10, "New Game"},
        {KEY_DOWN, "Options"},
        {KEY_RIGHT, "How To Play..."},
        {KEY_ESCAPE, "Row 4, column 4, marble"},
    };
    for (const Step& step : steps) {
        session().Key(step.key);
        EXPECT_EQ(focused(), step.focus) << "after key " << step.key;
    }
    Menu("Game", "Options");
    EXPECT_EQ(focused(), "Pattern");
    session().Key(KEY_TAB);
    EXPECT_EQ(focused(), "Pieces");
    // Alt+Down opens the list of the focused box, and the focus passes from the box to the list's
    // highlighted item.
    session().Key(KEY_DOWN, KEY_HELD_ALT);
    EXPECT_EQ(focused(), "Red Marbles");
    session().Key(KEY_DOWN);
    EXPECT_EQ(focused(), "Blue Marbles");
}

TEST_F(AccessibilityTest, OffBoardCellsAreLeftOutAndEveryCellSaysWhatItHolds) {
    StartDiamond();
    std::vector<const AccessibleNode*> cells;
    const AccessibleNode tree = Tree();
    Collect(
        tree, [](const AccessibleNode& node) { return node.role == AccessibleRole::CELL; }, &cells);
    int marbles = 0, holes = 0;
    for (const AccessibleNode* cell : cells) {
        // Whatever is not a marble counts as a hole here, so an off-board cell saying "hole" would
        // pass; the count against onBoard below is what catches it.
        ASSERT_EQ(Board[cell->row][cell->column] == CELL_MARBLE ? "marble" : "hole", cell->value);
        EXPECT_EQ(cell->name, "Row " + std::to_string(cell->row) + ", column " +
                                  std::to_string(cell->column) + ", " + cell->value);
        (cell->value == "marble" ? marbles : holes) += 1;
    }
    int onBoard = 0;
    for (int row = 1; row <= BOARD_SIZE; ++row)
        for (int column = 1; column <= BOARD_SIZE; ++column)
            onBoard += Board[row][column] != CELL_NONE;
    EXPECT_EQ(int(cells.size()), onBoard);
    EXPECT_EQ(marbles, gameState.piecesLeft);
    // A fixed number besides piecesLeft, so that the tree and the game's own count cannot be wrong
    // together unnoticed.
    EXPECT_EQ(marbles, 39);
    EXPECT_GT(holes, 0);
}

// What is said after each action, in order: a table of cases played from Diamond's start.
TEST_F(AccessibilityTest, WhatIsSaidForEachChange) {
    // The words must match exactly and in order; an empty list means that the action must say
    // nothing.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> said;
    };
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    // 38 jumps take 39 marbles down to one, which is where the counts in the cases come from: 38
    // left after the first jump, 39 after its undo.
    ASSERT_EQ(ending.size(), 38u);
    const ::Jump first = ending[0];
    auto at = [](int row, int column) {
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
    };
    // The same place as at() gives, capitalised for the start of a sentence.
    auto At = [&](int row, int column) {
        std::string text = at(row, column);
        text[0] = 'R';
        return text;
    };
    // The order is part of the test, as each case starts from the state the one before it left:
    // the put-down frees the marble for the jump, and the undo needs that jump.
    const std::vector<Case> cases = {
        {"a pick",
         [&] { Cell(first.fromRow, first.fromColumn); },
         {"Picked " + at(first.fromRow, first.fromColumn) + "."}},
        {"a put-down",
         [&] { Cell(first.fromRow, first.fromColumn); },
         {"Put down " + at(first.fromRow, first.fromColumn) + "."}},
        {"a jump",
         [&] {
             Cell(first.fromRow, first.fromColumn);
             Cell(first.toRow, first.toColumn);
         },
         {"Picked " + at(first.fromRow, first.fromColumn) + ".",
          At(first.fromRow, first.fromColumn) + " jumped to " + at(first.toRow, first.toColumn) +
              ". 38 left."}},
        {"an undo",
         [&] { Activate(AccessibleRole::BUTTON, "Undo"); },
         {"Jump taken back: " + at(first.fromRow, first.fromColumn) +
          " is picked again. 39 left."}},
        {"a hint", [&] { Hint(); }, {"Looking for a win...", "Row 7, column 4 jumps up-right"}},
        {"a question",
         [&] { Menu("Game", "New Game"); },
         {"Confirm... The current game will be abandoned.  Are you sure you want to do this?"}},
        {"no to it", [&] { Activate(AccessibleRole::BUTTON, "No"); }, {}},
        // The clock is read when asked, never said as it counts.
        {"three seconds of the clock", [&] { session().Advance(3000); }, {}},
    };
    StartDiamond();
    // Drops what the splash, Options and the new game said, so the first case sees its own words
    // alone.
    session().TakeSaid();
    for (const Case& step : cases) {
        step.act();
        EXPECT_EQ(session().TakeSaid(), step.said) << step.what;
    }
}

// The ends of games: the last jump, then the picture's words; its closing; a loss likewise.
TEST_F(AccessibilityTest, TheEndOfAGameIsSaidAfterItsLastJump) {
    StartDiamond();
    const std::vector<::Jump> ending = test_data::PatternEnding(DIAMOND);
    // Plays all but the last jump: 37 of 38, leaving two marbles. Adding to i instead of
    // subtracting from size() keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < ending.size(); ++i) {
        Cell(ending[i].fromRow, ending[i].fromColumn);
        Cell(ending[i].toRow, ending[i].toColumn);
    }
    session().TakeSaid();
    const ::Jump last = ending.back();
    Cell(last.fromRow, last.fromColumn);
    Cell(last.toRow, last.toColumn);
    const std::vector<std::string> said = session().TakeSaid();
    // The three lines read below must exist; more may follow them.
    ASSERT_GE(said.size(), 3u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "Picked row " + std::to_string(last.fromRow) + ", column " +
                           std::to_string(last.fromColumn) + ".");
    EXPECT_EQ(said[1], "Row " + std::to_string(last.fromRow) + ", column " +
                           std::to_string(last.fromColumn) + " jumped to row " +
                           std::to_string(last.toRow) + ", column " +
                           std::to_string(last.toColumn) + ". 1 left.");
    EXPECT_EQ(said[2], "You won! One marble left.");
    // The tree is a temporary here, so the pointer is compared with null and not kept.
    ASSERT_NE(Find(Tree(), AccessibleRole::PICTURE, "You won"), nullptr);
    Activate(AccessibleRole::BUTTON, "OK");
    EXPECT_EQ(session().TakeSaid(), std::vector<std::string>{"Picture closed."});

    // A loss: Strange Invaders cannot be won; play until no jump is left.
    Menu("Game", "New Game");
    // The game is won, so New Game starts at once with no question to answer. The announcement may
    // come among other lines, hence the search.
    const std::vector<std::string> restarted = session().TakeSaid();
    EXPECT_NE(std::find(restarted.begin(), restarted.end(), "New board: 39 marbles."),
              restarted.end());
    // Each pass makes one jump and so removes one marble; from 39 there can be at most 38, and the
    // guard of 100 merely bounds a loop that fails to end.
    for (int guard = 0; guard < 100 && gameState.gameInProgress; ++guard) {
        // Set by the first legal jump found, scanning from row 1, column 1. It stops all three
        // inner loops, because the two taps have changed the board they were reading. The target
        // is tested with InPlay before Board is read there, and halving the step gives the marble
        // jumped over: (2, -2) passes over (1, -1).
        bool moved = false;
        for (int row = 1; row <= BOARD_SIZE && !moved; ++row)
            for (int column = 1; column <= BOARD_SIZE && !moved; ++column)
                for (const auto& [dr, dc] : {std::pair{0, 2},
                                             {0, -2},
                                             {2, 0},
                                             {-2, 0},
                                             {2, 2},
                                             {2, -2},
                                             {-2, 2},
                                             {-2, -2}})
                    if (!moved && InPlay(row + dr, column + dc) &&
                        Board[row][column] == CELL_MARBLE &&
                        Board[row + dr / 2][column + dc / 2] == CELL_MARBLE &&
                        Board[row + dr][column + dc] == CELL_EMPTY) {
                        Cell(row, column);
                        Cell(row + dr, column + dc);
                        moved = true;
                    }
        if (!moved) break;
    }
    const std::vector<std::string> lost = session().TakeSaid();
    ASSERT_FALSE(lost.empty());
    EXPECT_FALSE(gameState.won);
    // The count is read from the game, since it depends on which jumps the scan took. Only the
    // last line is compared, as the picks and jumps before it were said too.
    EXPECT_EQ(lost.back(),
              "No more jumps: " + std::to_string(gameState.piecesLeft) + " marbles left.");
}

}  // namespace
}  // namespace game_test
