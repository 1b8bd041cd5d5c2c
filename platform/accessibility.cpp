// The accessibility tree: a walk over the window table, the shell's title bar and menus, an
// open list and the button bar, made into nodes with kinds, texts, places and states, and
// handed to a back end that shows it to a screen reader.
#include "platform/accessibility.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/backend.h"
#include "platform/button_bar.h"
#include "platform/combo_list.h"
#include "platform/geometry.h"
#include "platform/keyboard.h"
#include "platform/question_box.h"
#include "platform/shell.h"
#include "platform/window_table.h"

namespace {

// Turns what is on the screen into a tree of nodes and hands it to the back end when it has
// changed. PublishAccessibility drives it: DescribeScreen builds a fresh tree from the window
// table, the shell, an open list and the button bar, the tree is compared with the last one
// published, and the differences worth saying become lines of speech. The program's hooks add
// meaning to nodes while they are built and words when two trees are compared. Node ids tie one
// tree to the next, so they must stay the same for as long as a thing is on the screen. Hooks,
// flags and the last tree share one state, made on first use.
constexpr Rect WORK_AREA{0, WORK_AREA_TOP, SCREEN_WIDTH, WORK_AREA_BOTTOM};

// `last` means something only once `published` is true. `composed` starts true so that the first
// publishing is not skipped for want of a change.
struct State {
    AccessibleMeaningHook meaning = nullptr;
    AccessibleNarrationHook narration = nullptr;
    bool composed = true;  // since the last publishing
    Window focus = Window::NONE;
    bool published = false;
    AccessibleNode last;
};

std::unique_ptr<State> state;

State& S() {
    if (!state) state = std::make_unique<State>();
    return *state;
}

// The "w" keeps window ids apart from the fixed ones, such as "bar-0" or "list-3".
std::string HandleId(Window window) {
    return "w" + std::to_string(std::uint32_t(window));
}

bool Empty(const Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Shared edges count as inside, so a window of exactly the same size covers another.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A label's colon is the drawing's, not a word to read.
std::string LabelName(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    // "Sound: " becomes "Sound"; a text of colons and spaces alone becomes empty.
    return text;
}

// A window speaks with its own title, else with its owner's (the board shows the game's).
std::string TitleOf(const WindowRecord* record) {
    for (; record; record = FindWindow(record->owner))
        if (!record->text.empty()) return record->text;
    return {};
}

// Covered: a window higher up hides all of it that lies in the work area (the main
// window under the board screen, the board under Options).
bool Covered(const std::vector<Window>& order, std::size_t index) {
    // `order` runs from the bottom window to the top one. Only the part within the work area has
    // to be hidden, and one single window must hide it: two that cover a half each do not count.
    const Rect own = Intersect(ScreenRectOf(order[index]), WORK_AREA);
    for (std::size_t above = index + 1; above < order.size(); ++above) {
        const WindowRecord* record = FindWindow(order[above]);
        if (!record || !record->visible || record->kind == WindowKind::MENU_BAR) continue;
        if (Inside(own, ScreenRectOf(order[above]))) return true;
    }
    return false;
}

// The hook may change anything in the node, so callers read the role, name, `hidden` and the row
// and column again after this call. Without a hook the node stays as it was.
void AskMeaning(Window window, AccessibleNode* node) {
    if (const AccessibleMeaningHook meaning = S().meaning) meaning(window, node);
}

// Builds the node in layers: what the window table knows, then a name borrowed from the label
// before it, then the program's meaning, and last the rule for unnamed pictures. `previous` is the
// visible control before this one in the dialog, or null for the first.
AccessibleNode DescribeControl(const WindowRecord& control, const WindowRecord* previous,
                               bool topEnabled, Window focus, const ComboListView& list) {
    const Window window = HandleOf(control);
    AccessibleNode node;
    node.id = HandleId(window);
    node.name = control.text;
    node.place = ScreenRectOf(window);
    // A control is out of use with its whole window too, for instance while a question box is up.
    node.disabled = !control.enabled || !topEnabled;
    node.focused = window == focus;
    switch (control.kind) {
        case WindowKind::STATIC_TEXT:
            node.role = AccessibleRole::TEXT;
            node.hidden = control.text.empty();
            break;
        case WindowKind::PICTURE:
            node.role = AccessibleRole::PICTURE;
            break;
        case WindowKind::PUSH_BUTTON:
            node.role = AccessibleRole::BUTTON;
            break;
        case WindowKind::CHECK_BOX:
            node.role = AccessibleRole::CHECK_BOX;
            node.checked = control.checked;
            break;
        case WindowKind::COMBO_BOX:
            node.role = AccessibleRole::COMBO_BOX;
            // With nothing selected, or an index past the items, the value stays empty.
            if (control.selected >= 0 && control.selected < int(control.items.size()))
                node.value = control.items[control.selected];
            node.expanded = list.combo == window;
            break;
        default:
            // Kinds without a role here are left out, unless the hook clears `hidden` again.
            node.hidden = true;
            break;
    }
    // A control without words of its own goes by the text written before it ("Sound:").
    if (node.name.empty() && node.role != AccessibleRole::PICTURE && previous &&
        previous->kind == WindowKind::STATIC_TEXT)
        node.name = LabelName(previous->text);
    // The hook comes after the borrowed name, so it can replace that name, and before the picture
    // test, so that a picture it names is kept.
    AskMeaning(window, &node);
    // A picture nobody named is a decoration, unless it can be tapped.
    if (node.role == AccessibleRole::PICTURE && node.name.empty()) {
        // A picture that reports taps must stay reachable even without a name, so it gets a plain
        // one.
        if (control.style & STATIC_NOTIFY)
            node.name = "Picture";
        else
            node.hidden = true;
    }
    return node;
}

// The controls the program gave rows and columns become the cells of one grid, in the
// place of the first of them.
void GatherGrid(Window dialog, AccessibleNode* top) {
    // Rows and columns count from 1; a child with either at 0 or below is no cell and goes to
    // `rest` in its old order.
    std::vector<AccessibleNode> rest;
    AccessibleNode grid;
    grid.role = AccessibleRole::GRID;
    grid.id = "grid-" + HandleId(dialog);
    std::size_t gridAt = 0;
    for (AccessibleNode& child : top->children) {
        if (child.row <= 0 || child.column <= 0) {
            rest.push_back(std::move(child));
            continue;
        }
        if (grid.children.empty()) {
            // The grid's place is an index into `rest`, not into the old children: text, cell,
            // cell, button leaves text and button in `rest` with gridAt 1, and the result is text,
            // grid, button.
            gridAt = rest.size();
            grid.place = child.place;
        }
        // The grid's rectangle grows to the smallest one that holds all its cells. It starts from
        // the first cell's, since an empty rectangle at 0,0 would pull the corner there.
        grid.place = Rect{std::min(grid.place.left, child.place.left),
                          std::min(grid.place.top, child.place.top),
                          std::max(grid.place.right, child.place.right),
                          std::max(grid.place.bottom, child.place.bottom)};
        child.role = AccessibleRole::CELL;
        grid.focused = false;
        grid.children.push_back(std::move(child));
    }
    // The children were moved out above, so they must be put back even when there is no grid.
    if (grid.children.empty()) {
        top->children = std::move(rest);
        return;
    }
    // Cells are read row by row, whatever order the controls were created in; two with the same
    // row and column keep their order.
    std::stable_sort(grid.children.begin(), grid.children.end(),
                     [](const AccessibleNode& a, const AccessibleNode& b) {
                         return a.row != b.row ? a.row < b.row : a.column < b.column;
                     });
    grid.disabled = top->disabled;
    // The hook is asked a second time for the same window, now with a node of role GRID, by which
    // it can tell the two calls apart and name the grid.
    AskMeaning(dialog, &grid);
    rest.insert(rest.begin() + std::ptrdiff_t(gridAt), std::move(grid));
    top->children = std::move(rest);
}

AccessibleNode DescribeTopLevel(const WindowRecord& record, Window focus,
                                const ComboListView& list) {
    const Window window = HandleOf(record);
    AccessibleNode node;
    node.id = HandleId(window);
    node.place = ScreenRectOf(window);
    // Under a question box nothing else takes a tap or a key.
    const Window question = QuestionBoxWindow();
    // An open question box disables every top-level window but itself, and through `enabled` their
    // controls too.
    const bool enabled = record.enabled && (question == Window::NONE || question == window);
    node.disabled = !enabled;
    node.focused = window == focus;
    switch (record.kind) {
        case WindowKind::DIALOG:
            node.role = AccessibleRole::DIALOG;
            node.name = TitleOf(&record);
            break;
        case WindowKind::QUESTION_BOX:
            node.role = AccessibleRole::QUESTION_BOX;
            node.name = QuestionBoxCaption();
            break;
        default:
            node.role = AccessibleRole::WINDOW;
            node.name = TitleOf(&record);
            break;
    }
    const WindowRecord* previous = nullptr;
    for (const Window child : record.children) {
        const WindowRecord* control = FindWindow(child);
        // Invisible controls are passed over before `previous` is set, so a label still names the
        // next visible control when an invisible one stands between them.
        if (!control || !control->visible) continue;
        AccessibleNode described = DescribeControl(*control, previous, enabled, focus, list);
        if (!described.hidden) node.children.push_back(std::move(described));
        // Set even when the node was left out: an empty text directly before a control still
        // counts as its neighbour, and an older label is not borrowed across it.
        previous = control;
    }
    AskMeaning(window, &node);
    // This must follow the loop, because the rows and columns that make a child a cell are filled
    // in while the controls are described.
    GatherGrid(window, &node);
    return node;
}

AccessibleNode Leaf(AccessibleRole role, std::string id, std::string name, const Rect& place) {
    AccessibleNode node;
    node.role = role;
    node.id = std::move(id);
    node.name = std::move(name);
    node.place = place;
    return node;
}

// Adds the open list as a child of the screen, not of its combo box, and does nothing when no list
// is open or its combo box is gone.
void AddList(const ComboListView& list, AccessibleNode* root) {
    if (list.combo == Window::NONE) return;
    const WindowRecord* combo = FindWindow(list.combo);
    if (!combo) return;
    AccessibleNode node = Leaf(AccessibleRole::LIST, "list", "", list.place);
    const WindowRecord* parent = FindWindow(combo->parent);
    // The list goes by its field's name: the label before the field.
    if (parent) {
        const WindowRecord* previous = nullptr;
        for (const Window child : parent->children) {
            // Stopping at the combo box leaves `previous` on the child just before it, or null
            // when it is the first.
            if (child == list.combo) break;
            previous = FindWindow(child);
        }
        if (previous && previous->kind == WindowKind::STATIC_TEXT)
            node.name = LabelName(previous->text);
    }
    // `row.index` is the item's index in the combo box and must lie within its items; it need not
    // equal the row's place in the list. Index 4 of 10 items gets the id "list-4" and is read as 5
    // of 10.
    for (const ComboListView::Row& row : list.rows) {
        AccessibleNode item = Leaf(AccessibleRole::LIST_ITEM, "list-" + std::to_string(row.index),
                                   combo->items[row.index], row.place);
        item.selected = item.focused = row.highlighted;
        item.position = row.index + 1;
        item.count = int(combo->items.size());
        node.children.push_back(std::move(item));
    }
    root->children.push_back(std::move(node));
}

// Adds the bar and, after it, the open menu as a sibling. Without menu buttons there is neither.
void AddMenus(const ShellView& shell, AccessibleNode* root) {
    if (shell.buttons.empty()) return;
    AccessibleNode bar = Leaf(AccessibleRole::MENU_BAR, "menubar", "Menu",
                              Rect{0, WORK_AREA_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT});
    int open = -1;
    for (int i = 0; i < int(shell.buttons.size()); ++i) {
        const ShellView::MenuButton& button = shell.buttons[i];
        AccessibleNode item = Leaf(AccessibleRole::MENU_ITEM, "menubar-" + std::to_string(i),
                                   button.label, button.place);
        item.disabled = !shell.menuBarEnabled;
        item.expanded = button.open;
        if (button.open) open = i;
        bar.children.push_back(std::move(item));
    }
    root->children.push_back(std::move(bar));
    // A menu needs both a button marked open and a rectangle with some area.
    if (open < 0 || Empty(shell.openMenu)) return;
    // The button's index is part of the id, so changing from one menu to another gives a different
    // node and not the same one with new items.
    const std::string menuId = "menu-" + std::to_string(open);
    AccessibleNode menu =
        Leaf(AccessibleRole::MENU, menuId, shell.buttons[open].label, shell.openMenu);
    bool highlighted = false;
    for (int i = 0; i < int(shell.openItems.size()); ++i) {
        const ShellView::MenuItem& entry = shell.openItems[i];
        AccessibleNode item = Leaf(AccessibleRole::MENU_ITEM, menuId + "-" + std::to_string(i),
                                   entry.text, entry.place);
        item.focused = entry.highlighted;
        highlighted = highlighted || entry.highlighted;
        menu.children.push_back(std::move(item));
    }
    // A menu opened by a tap has no highlight: the menu itself takes the keys.
    menu.focused = !highlighted;
    root->children.push_back(std::move(menu));
}

void AddButtonBar(AccessibleNode* root) {
    const ButtonBarView bar = DescribeButtonBar();
    // A bar with neither buttons nor text gets no node at all.
    if (bar.buttons.empty() && bar.text.empty()) return;
    AccessibleNode node = Leaf(AccessibleRole::BUTTON_BAR, "bar", "Game bar",
                               ButtonBarRect());
    for (int i = 0; i < int(bar.buttons.size()); ++i) {
        AccessibleNode button = Leaf(AccessibleRole::BUTTON, "bar-" + std::to_string(i),
                                     bar.buttons[i].label, bar.buttons[i].place);
        button.disabled = !bar.buttons[i].enabled;
        node.children.push_back(std::move(button));
    }
    // The id "bar-text" is the one PlatformNarration looks up to notice new text, so the two must
    // agree.
    if (!bar.text.empty())
        node.children.push_back(Leaf(AccessibleRole::TEXT, "bar-text", bar.text, bar.textPlace));
    root->children.push_back(std::move(node));
}

// Searches depth first, a node before its children. The pointer leads into the given tree and is
// good only while that tree is neither changed nor destroyed; null means no such id.
const AccessibleNode* FindNode(const AccessibleNode& node, const std::string& id) {
    if (node.id == id) return &node;
    for (const AccessibleNode& child : node.children)
        if (const AccessibleNode* found = FindNode(child, id)) return found;
    return nullptr;
}

// ---- Text forms ----------------------------------------------------------------------------

void AppendJsonString(std::string* out, const std::string& text) {
    out->push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"':
                *out += "\\\"";
                break;
            case '\\':
                *out += "\\\\";
                break;
            case '\n':
                *out += "\\n";
                break;
            default:
                if (std::uint8_t(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(std::uint8_t(c)));
                    *out += escaped;
                } else {
                    out->push_back(c);
                }
        }
    }
    out->push_back('"');
}

// Role, id, name and place are written for every node; value, flags, row, position and children
// only when they say something, so a reader must take a missing flag as false. The place is left,
// top, right, bottom.
void AppendJson(std::string* out, const AccessibleNode& node) {
    *out += "{\"role\":\"";
    *out += AccessibleRoleName(node.role);
    *out += "\",\"id\":";
    AppendJsonString(out, node.id);
    *out += ",\"name\":";
    AppendJsonString(out, node.name);
    if (!node.value.empty()) {
        *out += ",\"value\":";
        AppendJsonString(out, node.value);
    }
    const Rect& p = node.place;
    *out += ",\"place\":[" + std::to_string(p.left) + "," + std::to_string(p.top) + "," +
            std::to_string(p.right) + "," + std::to_string(p.bottom) + "]";
    for (const auto& [flag, label] : {std::pair{node.focused, "focused"},
                                      {node.checked, "checked"},
                                      {node.disabled, "disabled"},
                                      {node.expanded, "expanded"},
                                      {node.selected, "selected"}})
        if (flag) *out += ",\"" + std::string(label) + "\":true";
    // The column goes along with the row and is not tested by itself.
    if (node.row > 0)
        *out +=
            ",\"row\":" + std::to_string(node.row) + ",\"column\":" + std::to_string(node.column);
    if (node.count > 0)
        *out += ",\"position\":" + std::to_string(node.position) +
                ",\"count\":" + std::to_string(node.count);
    if (!node.children.empty()) {
        *out += ",\"children\":[";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i) out->push_back(',');
            AppendJson(out, node.children[i]);
        }
        out->push_back(']');
    }
    out->push_back('}');
}

// Writes one line a node, its children below it and two spaces further in, such as `- button "OK"
// [focused] @10,20,50,40`.
void AppendOutline(std::string* out, const AccessibleNode& node, int depth) {
    out->append(std::size_t(depth) * 2, ' ');
    *out += "- ";
    *out += AccessibleRoleName(node.role);
    if (!node.name.empty()) *out += " \"" + node.name + "\"";
    if (!node.value.empty()) *out += " = \"" + node.value + "\"";
    for (const auto& [flag, label] : {std::pair{node.focused, "focused"},
                                      {node.checked, "checked"},
                                      {node.disabled, "disabled"},
                                      {node.expanded, "expanded"},
                                      {node.selected, "selected"}})
        if (flag) *out += " [" + std::string(label) + "]";
    if (node.count > 0)
        *out += " [" + std::to_string(node.position) + " of " + std::to_string(node.count) + "]";
    const Rect& p = node.place;
    *out += " @" + std::to_string(p.left) + "," + std::to_string(p.top) + "," +
            std::to_string(p.right) + "," + std::to_string(p.bottom) + "\n";
    for (const AccessibleNode& child : node.children) AppendOutline(out, child, depth + 1);
}

}  // namespace

// The names go into both text forms, so changing one changes their output. The switch has no
// default, which lets a compiler that warns about unhandled enumerators point at a newly added
// role.
const char* AccessibleRoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::SCREEN:
            return "screen";
        case AccessibleRole::TITLE:
            return "title";
        case AccessibleRole::WINDOW:
            return "window";
        case AccessibleRole::DIALOG:
            return "dialog";
        case AccessibleRole::QUESTION_BOX:
            return "question";
        case AccessibleRole::MENU_BAR:
            return "menubar";
        case AccessibleRole::MENU:
            return "menu";
        case AccessibleRole::MENU_ITEM:
            return "menuitem";
        case AccessibleRole::TEXT:
            return "text";
        case AccessibleRole::PICTURE:
            return "picture";
        case AccessibleRole::BUTTON:
            return "button";
        case AccessibleRole::CHECK_BOX:
            return "checkbox";
        case AccessibleRole::COMBO_BOX:
            return "combobox";
        case AccessibleRole::LIST:
            return "list";
        case AccessibleRole::LIST_ITEM:
            return "listitem";
        case AccessibleRole::GRID:
            return "grid";
        case AccessibleRole::CELL:
            return "cell";
        case AccessibleRole::BUTTON_BAR:
            return "bar";
    }
    return "unknown";
}

// Either hook may be null and is then passed over. ResetAccessibility drops both, so they must be
// set again after it.
void SetAccessibilityHooks(AccessibleMeaningHook meaning, AccessibleNarrationHook narration) {
    S().meaning = meaning;
    S().narration = narration;
}

// Builds the tree afresh from the present state and keeps nothing. The children come in a fixed
// order: title, OK button, windows from the bottom up, then the open list, the menus and the
// button bar.
AccessibleNode DescribeScreen() {
    AccessibleNode root =
        Leaf(AccessibleRole::SCREEN, "screen", "", Rect{0, 0, SCREEN_WIDTH, FRAME_HEIGHT});
    const ShellView shell = DescribeShell();
    const ComboListView list = DescribeComboList();
    const bool menuOpen = !Empty(shell.openMenu);
    // An open list or menu takes the keys: then no window has the focus.
    const Window focus = list.combo != Window::NONE || menuOpen ? Window::NONE : GetFocus();

    if (!shell.title.empty())
        root.children.push_back(Leaf(AccessibleRole::TITLE, "title", shell.title,
                                     Rect{0, 0, SCREEN_WIDTH, TITLE_BAR_HEIGHT}));
    if (!Empty(shell.okPlace))
        root.children.push_back(Leaf(AccessibleRole::BUTTON, "title-ok", "OK", shell.okPlace));

    const std::vector<Window> order = TopLevelWindows();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const WindowRecord* record = FindWindow(order[i]);
        // The menu bar's window is skipped because AddMenus describes the bar from the shell's
        // view instead.
        if (!record || !record->visible || record->destroying ||
            record->kind == WindowKind::MENU_BAR || Covered(order, i))
            continue;
        AccessibleNode node = DescribeTopLevel(*record, focus, list);
        if (!node.hidden) root.children.push_back(std::move(node));
    }
    AddList(list, &root);
    AddMenus(shell, &root);
    AddButtonBar(&root);
    return root;
}

// Finds what is new by comparing ids in the two trees: a question box that was not there before,
// and a bar text that appeared or changed. Things that vanish are not announced.
std::vector<std::string> PlatformNarration(const AccessibleNode& before,
                                           const AccessibleNode& after) {
    std::vector<std::string> said;
    for (const AccessibleNode& node : after.children) {
        if (node.role != AccessibleRole::QUESTION_BOX || FindNode(before, node.id)) continue;
        std::string text = node.name;
        // Only the box's texts are joined to its caption, not its buttons: the caption "New Game"
        // and the text "Are you sure?" give "New Game Are you sure?".
        for (const AccessibleNode& child : node.children)
            if (child.role == AccessibleRole::TEXT) text += (text.empty() ? "" : " ") + child.name;
        said.push_back(text);
    }
    const AccessibleNode* oldText = FindNode(before, "bar-text");
    const AccessibleNode* newText = FindNode(after, "bar-text");
    if (newText && (!oldText || oldText->name != newText->name)) said.push_back(newText->name);
    return said;
}

void NoteScreenComposed() {
    S().composed = true;
}

// Cheap to call often: it returns early unless something was composed or the focus moved, and
// sends nothing when the new tree equals the last. A hook called from here must not call
// ResetAccessibility, since `s` refers to the state that call destroys.
void PublishAccessibility() {
    State& s = S();
    Backend& backend = CurrentBackend();
    // Leaving before the flags are touched keeps `composed` set, so the tree is published once the
    // back end starts to want it.
    if (!backend.WantsAccessibility()) return;
    const Window focus = GetFocus();
    // The focus is compared separately, so a move is noticed even when no new screen was composed.
    if (!s.composed && focus == s.focus) return;
    s.composed = false;
    s.focus = focus;
    AccessibleNode tree = DescribeScreen();
    if (s.published && tree == s.last) return;
    std::vector<std::string> said;
    // The first tree has nothing to be compared with, so it is shown without a word said.
    if (s.published) {
        // The program's words first: a jump, then the ending it made, then the bar's news.
        if (s.narration) s.narration(s.last, tree, &said);
        for (std::string& line : PlatformNarration(s.last, tree)) said.push_back(std::move(line));
    }
    backend.ShowAccessibility(tree, said);
    // The tree is moved away only after the back end and the narration have used it; from here on
    // it is the one the next call compares with.
    s.last = std::move(tree);
    s.published = true;
}

// Gives one object with the tree and the spoken lines in order, as in
// {"tree":{...},"said":["..."]}; with nothing said the array is empty.
std::string AccessibilityJson(const AccessibleNode& tree, const std::vector<std::string>& said) {
    std::string out = "{\"tree\":";
    AppendJson(&out, tree);
    out += ",\"said\":[";
    for (std::size_t i = 0; i < said.size(); ++i) {
        if (i) out.push_back(',');
        AppendJsonString(&out, said[i]);
    }
    out += "]}";
    return out;
}

std::string AccessibilityOutline(const AccessibleNode& tree) {
    std::string out;
    AppendOutline(&out, tree, 0);
    return out;
}

// The next use makes a fresh state: no hooks, no last tree, and a first publishing that again says
// nothing.
void ResetAccessibility() {
    state.reset();
}
