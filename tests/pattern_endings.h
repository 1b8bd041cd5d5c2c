// The jumps to each pattern's best known ending, read from the tests' data, so that the
// game's tests play whole games without the solver (which writes and checks the data).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/rules.h"

namespace test_data {

// The tests' data folder, compiled in by the build.
inline std::string PatternEndingsPath() {
    return std::string(TARNOVELLE_SOURCE_DIR) + "/tests/data/pattern_endings.txt";
}

// The jumps for pattern `number`, in the order played; empty when the file lacks a
// well-formed line for it, which the tests report as a failure of their own.
inline std::vector<Jump> PatternEnding(int number) {
    std::ifstream in(PatternEndingsPath());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int lineNumber = 0;
        if (!(fields >> lineNumber) || lineNumber != number) continue;
        std::vector<Jump> jumps;
        Jump jump{};
        char comma1 = 0, dash = 0, comma2 = 0;
        while (fields >> jump.fromRow >> comma1 >> jump.fromColumn >> dash >> jump.toRow >>
               comma2 >> jump.toColumn) {
            if (comma1 != ',' || dash != '-' || comma2 != ',') return {};
            jumps.push_back(jump);
        }
        if (!fields.eof()) return {};
        return jumps;
    }
    return {};
}

}  // namespace test_data
