// The beam search: a jump at a time, the most promising positions only.
#include "core/search/beam_search.h"

#include <algorithm>

namespace search {

std::vector<Step> BeamSearch(const PatternBoard& board, const HoleKeys<Cells>& keys, int width,
                             int goal) {
    struct Node {
        Cells marbles;
        Cells key;  // the position under the symmetries, to keep each once
        int score;
        int parent;  // index in the level before
        Step step;
    };
    std::vector<std::vector<Node>> levels{{{board.start, 0, 0, -1, {}}}};
    std::vector<Node> next;
    for (int left = CountCells(board.start); left > goal; --left) {
        next.clear();
        const std::vector<Node>& level = levels.back();
        for (int parent = 0; parent < int(level.size()); ++parent) {
            ForEachJump(board, level[parent].marbles, [&](int d, int from) {
                const Cells after = After(level[parent].marbles, d, from);
                next.push_back(
                    {after, keys.Canonical(after), Promise(board, after), parent, {d, from}});
            });
        }
        // Each position once, then the best; ties go by position, so runs agree.
        std::sort(next.begin(), next.end(), [](const Node& a, const Node& b) {
            return a.key != b.key ? a.key < b.key : a.score > b.score;
        });
        next.erase(std::unique(next.begin(), next.end(),
                               [](const Node& a, const Node& b) { return a.key == b.key; }),
                   next.end());
        auto better = [](const Node& a, const Node& b) {
            return a.score != b.score ? a.score > b.score : a.key < b.key;
        };
        if (int(next.size()) > width) {
            std::nth_element(next.begin(), next.begin() + width, next.end(), better);
            next.resize(width);
        }
        std::sort(next.begin(), next.end(), better);
        if (next.empty()) break;
        levels.push_back(next);
    }
    std::vector<Step> steps(levels.size() - 1);
    int index = 0;
    for (std::size_t depth = levels.size() - 1; depth > 0; --depth) {
        steps[depth - 1] = levels[depth][index].step;
        index = levels[depth][index].parent;
    }
    return steps;
}

}  // namespace search
