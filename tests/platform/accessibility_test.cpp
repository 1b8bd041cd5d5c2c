// The accessibility tree from the window table alone, with no game: each control kind's role,
// text and state, the label a control without text takes from the text before it, what is
// left out, an open list, and the meaning hook's rows and columns making a grid.
#include "platform/accessibility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/test_program.h"

namespace platform_test {
namespace {

const AccessibleNode* FindById(const AccessibleNode& node, const std::string& id) {
    if (node.id == id) return &node;
    for (const AccessibleNode& child : node.children)
        if (const AccessibleNode* found = FindById(child, id)) return found;
    return nullptr;
}

std::string IdOf(Window window) {
    return "w" + std::to_string(std::uint32_t(window));
}

struct AccessibilityFixture : ControlsFixture {
    AccessibleNode Tree() {
        AccessibleNode tree;
        session->Call([&] { tree = DescribeScreen(); });
        return tree;
    }
};

TEST_F(AccessibilityFixture, EachKindItsRoleTextAndState) {
    AccessibleNode tree = Tree();
    const AccessibleNode* node = FindById(tree, IdOf(dialog));
    ASSERT_NE(node, nullptr) << AccessibilityOutline(tree);
    EXPECT_EQ(node->role, AccessibleRole::DIALOG);
    struct Expected {
        AccessibleRole role;
        std::string name, value;
    };
    // The quiet picture and the empty one are decorations: left out.
    const std::vector<Expected> wanted = {
        {AccessibleRole::TEXT, "Framed", ""},
        {AccessibleRole::PICTURE, "Picture", ""},  // answers taps, so it stays, named
        {AccessibleRole::CHECK_BOX, "Sound", ""},
        {AccessibleRole::BUTTON, "Push", ""},
        {AccessibleRole::COMBO_BOX, "", "Item 0"},  // a button before it is no label
        {AccessibleRole::TEXT, "Centred text, word-wrapped onto a second line", ""},
    };
    ASSERT_EQ(node->children.size(), wanted.size()) << AccessibilityOutline(*node);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(node->children[i].role, wanted[i].role) << i;
        EXPECT_EQ(node->children[i].name, wanted[i].name) << i;
        EXPECT_EQ(node->children[i].value, wanted[i].value) << i;
        const Window window = Window(std::stoul(node->children[i].id.substr(1)));
        EXPECT_EQ(node->children[i].place, headless::WindowScreenRect(window)) << i;
    }

    // A tap ticks the box; a tap on the field opens its list, which then has the keys.
    const Rect box = headless::WindowScreenRect(Item(CHECK_BOX));
    session->Tap(CenterX(box), CenterY(box));
    const Rect field = headless::WindowScreenRect(Item(COMBO_BOX));
    session->Tap(CenterX(field), CenterY(field));
    tree = Tree();
    EXPECT_TRUE(FindById(tree, IdOf(Item(CHECK_BOX)))->checked);
    EXPECT_TRUE(FindById(tree, IdOf(Item(COMBO_BOX)))->expanded);
    const AccessibleNode* list = FindById(tree, "list");
    ASSERT_NE(list, nullptr) << AccessibilityOutline(tree);
    ASSERT_FALSE(list->children.empty());
    EXPECT_LT(list->children.size(), 8u);  // only the rows shown
    EXPECT_EQ(list->children[0].name, "Item 0");
    EXPECT_EQ(list->children[0].count, 8);
    EXPECT_TRUE(list->children[0].focused);
    int focused = 0;
    std::function<void(const AccessibleNode&)> count = [&](const AccessibleNode& n) {
        focused += n.focused;
        for (const AccessibleNode& child : n.children) count(child);
    };
    count(tree);
    EXPECT_EQ(focused, 1) << AccessibilityOutline(tree);
}

// The program's hook gives the notifying picture a row and column and hides the framed
// text: the picture becomes a cell of its dialog's grid, in the picture's place.
Window cellPicture = Window::NONE;
Window hiddenText = Window::NONE;

void TestMeaning(Window window, AccessibleNode* node) {
    if (window == cellPicture) {
        node->row = 1;
        node->column = 2;
        node->name = "Row 1, column 2, marble";
    }
    if (window == hiddenText) node->hidden = true;
}

TEST_F(AccessibilityFixture, TheMeaningHookMakesCellsOfAGridAndHides) {
    cellPicture = Item(NOTIFYING_PICTURE);
    hiddenText = Item(FRAMED_TEXT);
    session->Call([] { SetAccessibilityHooks(TestMeaning, nullptr); });
    const AccessibleNode tree = Tree();
    const AccessibleNode* node = FindById(tree, IdOf(dialog));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(FindById(tree, IdOf(hiddenText)), nullptr);
    ASSERT_FALSE(node->children.empty());
    const AccessibleNode& grid = node->children[0];
    ASSERT_EQ(grid.role, AccessibleRole::GRID) << AccessibilityOutline(*node);
    ASSERT_EQ(grid.children.size(), 1u);
    EXPECT_EQ(grid.children[0].role, AccessibleRole::CELL);
    EXPECT_EQ(grid.children[0].name, "Row 1, column 2, marble");
    EXPECT_EQ(grid.place, headless::WindowScreenRect(cellPicture));
}

}  // namespace
}  // namespace platform_test
