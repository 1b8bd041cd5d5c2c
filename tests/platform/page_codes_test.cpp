// The page (web/page.js) numbers input kinds and key codes by hand; these tests hold each
// number it writes to the C++ definition the browser back end reads it with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Reads the whole script from the source tree. If the file cannot be opened the result is an empty
// string, and both tests fail on that.
std::string PageScript() {
    std::ifstream file(std::string(TARNOVELLE_SOURCE_DIR) + "/web/page.js");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The page's `const NAME = NUMBER;` lines, decimal or hexadecimal.
std::map<std::string, long> PageConstants(const std::string& script) {
    std::map<std::string, long> constants;
    // Matches capitals, digits and underscores, single spaces and a plain number before the
    // semicolon. A constant written as an expression, such as 1 << 3, is not found.
    const std::regex line(R"(const ([A-Z_0-9]+) = (0x[0-9A-Fa-f]+|[0-9]+);)");
    // Base 0 lets the prefix decide how a number is read: 0x10 gives 16 and 10 gives 10. If a name
    // occurs twice, the later value stays.
    for (auto it = std::sregex_iterator(script.begin(), script.end(), line);
         it != std::sregex_iterator(); ++it)
        constants[(*it)[1]] = std::stol((*it)[2], nullptr, 0);
    return constants;
}

// The entries of the page's NAMED_KEYS table: the browser's key name and its code.
std::map<std::string, long> PageNamedKeys(const std::string& script) {
    std::map<std::string, long> keys;
    const std::size_t start = script.find("const NAMED_KEYS = {");
    const std::size_t end = script.find("};", start);
    // Must come before substr, which throws when the start is npos. A table that is not found
    // gives an empty map.
    if (start == std::string::npos || end == std::string::npos) return keys;
    const std::string table = script.substr(start, end - start);
    const std::regex entry(R"(('[^']*'|[A-Za-z]+): (0x[0-9A-Fa-f]+|[0-9]+))");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry);
         it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // Strips the quotes from a quoted name: the three characters of ' ' become a single space,
        // the browser's name for that key.
        if (name.front() == '\'') name = name.substr(1, name.size() - 2);
        keys[name] = std::stol((*it)[2], nullptr, 0);
    }
    return keys;
}

// Checks one direction: each name listed here must be in the page with the same value, while
// further constants in the page are ignored.
TEST(PageCodes, InputKindsAndKeyConstantsMatchTheBackEnd) {
    const std::string script = PageScript();
    ASSERT_FALSE(script.empty()) << "web/page.js not found";
    const std::map<std::string, long> constants = PageConstants(script);
    const std::map<std::string, long> expected = {
        {"TAP", InputEvent::TAP},
        {"RAISE", InputEvent::RAISE},
        {"KEY_DOWN", InputEvent::KEY_DOWN},
        {"KEY_UP", InputEvent::KEY_UP},
        {"KEYS_RELEASED", InputEvent::KEYS_RELEASED},
        {"RELEASE", InputEvent::RELEASE},
        {"LAYOUT", InputEvent::LAYOUT},
        {"MOVE", InputEvent::MOVE},
        {"KEY_F1", KEY_F1},
        {"KEY_UNNAMED", KEY_UNNAMED},
        {"HELD_SHIFT", KEY_HELD_SHIFT},
        {"HELD_CTRL", KEY_HELD_CTRL},
        {"HELD_ALT", KEY_HELD_ALT},
    };
    for (const auto& [name, value] : expected) {
        // Stops the test on a missing name, since at() below would throw.
        ASSERT_TRUE(constants.count(name)) << "page.js no longer defines " << name;
        EXPECT_EQ(constants.at(name), value) << name;
    }
}

// Compares the whole tables, so a key added to the page or dropped from it fails as well as a
// wrong code.
TEST(PageCodes, NamedKeysAreTheKeysOfPlatformH) {
    const std::map<std::string, long> expected = {
        {"Backspace", KEY_BACKSPACE},
        {"Tab", KEY_TAB},
        {"Enter", KEY_RETURN},
        {"Alt", KEY_ALT},
        {"Escape", KEY_ESCAPE},
        {" ", KEY_SPACE},
        {"PageUp", KEY_PAGE_UP},
        {"PageDown", KEY_PAGE_DOWN},
        {"End", KEY_END},
        {"Home", KEY_HOME},
        {"ArrowLeft", KEY_LEFT},
        {"ArrowUp", KEY_UP},
        {"ArrowRight", KEY_RIGHT},
        {"ArrowDown", KEY_DOWN},
        {"Insert", KEY_INSERT},
        {"Delete", KEY_DELETE},
    };
    EXPECT_EQ(PageNamedKeys(PageScript()), expected);
}

}  // namespace
