// Islands and stranded marbles: reachable cells by a fixed point over the lines of three
// holes, then floods over the reachable lines.
#include "core/search/islands.h"

namespace search {

// Bounds from below how many marbles a game must end with, working on whole sets of cells as bit
// masks. The constructor keeps one of each pair of opposite directions and fills the Fibonacci
// weights; the queries then change nothing. Count, Stranded and Bound first grow the reachable
// cells, turn them into reachable lines, and then flood along those lines, either to count islands
// or to add up weights around a marble.
Islands::Islands(const PatternBoard& board) {
    int o = 0;
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        if (MIDDLE_STEP[d] <= 0) continue;
        step_[o] = MIDDLE_STEP[d];
        starts_[o] = board.sources[d];
        ++o;
    }
    // weight_[d] = F(64 - d), so that weight_[d] = weight_[d + 1] + weight_[d + 2].
    std::array<std::uint64_t, 65> fibonacci{0, 1};
    for (int n = 2; n <= 64; ++n) fibonacci[n] = fibonacci[n - 1] + fibonacci[n - 2];
    for (int d = 0; d <= FARTHEST + 1; ++d) weight_[d] = fibonacci[64 - d];
}

Cells Islands::Reach(Cells marbles) const {
    Cells reach = marbles;
    for (;;) {
        Cells grown = reach;
        for (int o = 0; o < ORIENTATIONS; ++o) {
            const int s = step_[o];
            // Bit a is set here when cell a + s is reachable, so a whole line is tested at the bit
            // of its first cell.
            const Cells middle = Shift(reach, s);
            // A line's first two cells reachable: its last is; its last two: its first.
            grown |= Shift(starts_[o] & reach & middle, -2 * s);
            grown |= starts_[o] & middle & Shift(reach, 2 * s);
        }
        // Cells are only ever added, so the loop must come to an end.
        if (grown == reach) return reach;
        reach = grown;
    }
}

Islands::Lines Islands::LinesOf(Cells reach) const {
    Lines lines;
    for (int o = 0; o < ORIENTATIONS; ++o) {
        const int s = step_[o];
        lines.starts[o] = starts_[o] & reach & Shift(reach, s) & Shift(reach, 2 * s);
        lines.steps[o] = lines.starts[o] | Shift(lines.starts[o], -s);
    }
    return lines;
}

Cells Islands::Next(Cells cells, const Lines& lines) const {
    Cells next = 0;
    for (int o = 0; o < ORIENTATIONS; ++o) {
        const int s = step_[o];
        // `steps` marks only a line's first and second cells, so forward steps are masked before
        // the shift and backward ones after it.
        next |= Shift(cells & lines.steps[o], -s) | (lines.steps[o] & Shift(cells, s));
    }
    return next;
}

int Islands::CountIslands(Cells marbles, const Lines& lines, int enough) const {
    int count = 0;
    // A marble on no reachable line floods nowhere and counts as an island of its own.
    for (Cells left = marbles; left && count < enough; ++count) {
        Cells island = Bit(LowestCell(left));
        for (;;) {
            const Cells grown = island | Next(island, lines);
            if (grown == island) break;
            island = grown;
        }
        left &= ~island;
    }
    return count;
}

Cells Islands::StrandedOf(Cells marbles, const Lines& lines) const {
    // A marble with another next to it is not stranded: only the others need the weights.
    Cells stranded = 0;
    const int all = CountCells(marbles);
    for (Cells lonely = marbles & ~Next(marbles, lines); lonely; lonely &= lonely - 1) {
        const int m = LowestCell(lonely);
        Cells seen = Bit(m);
        Cells ring = seen;
        std::uint64_t sum = 0;
        int others = all - 1;
        bool alone = false;
        for (int d = 1; d <= FARTHEST; ++d) {
            ring = Next(ring, lines) & ~seen;
            // The flood is exhausted: any marbles left over have no path to m.
            if (!ring) {
                alone = true;
                break;
            }
            seen |= ring;
            const int n = CountCells(ring & marbles);
            sum += std::uint64_t(n) * weight_[d];
            others -= n;
            // Two others at distances 2 and 3 weigh F(62) + F(61) = F(63), exactly the limit:
            // equality proves nothing, so m is not stranded.
            if (sum >= weight_[1]) break;
            // The rest lie farther: at most weight_[d + 1] each.
            if (sum + std::uint64_t(others) * weight_[d + 1] < weight_[1]) {
                alone = true;
                break;
            }
        }
        if (alone) stranded |= Bit(m);
    }
    return stranded;
}

int Islands::Count(Cells marbles, int enough) const {
    return CountIslands(marbles, LinesOf(Reach(marbles)), enough);
}

Cells Islands::Stranded(Cells marbles) const {
    return StrandedOf(marbles, LinesOf(Reach(marbles)));
}

int Islands::Bound(Cells marbles, int enough) const {
    const Lines lines = LinesOf(Reach(marbles));
    const Cells stranded = StrandedOf(marbles, lines);
    const int alone = CountCells(stranded);
    // Returning here keeps the limit passed on below above 0; the result may exceed `enough`.
    if (alone >= enough) return alone;
    return alone + CountIslands(marbles & ~stranded, lines, enough - alone);
}

}  // namespace search
