#include "tools/solver/jump_counts.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace solver {

namespace {

// A certificate's weights are the programme's, scaled to lie between −1 and 1, and then
// rounded to this many parts of one.
constexpr double WEIGHT_SCALE = 1 << 20;
// The check takes no weight beyond this, so that its sums (at most 3 weights a jump, times
// a count under 100, over at most 800 jumps) fit.
constexpr std::int64_t MAX_WEIGHT = std::int64_t{1} << 24;
// How far from a whole number a value must be to count as a fraction.
constexpr double FRACTION = 1e-6;

int Marble(Cells marbles, int cell) {
    return int(marbles >> cell & 1);
}

}  // namespace

// The programme: counts between their bounds that solve the equations, found by GLPK's
// dual simplex. When there are none, the row of the basis's inverse for the equation it
// could not satisfy gives the weights of a certificate.
struct JumpCounts::Programme {
    glp_prob* problem = glp_create_prob();
    glp_smcp settings{};
    Programme() {
        glp_init_smcp(&settings);
        settings.msg_lev = GLP_MSG_OFF;
        settings.meth = GLP_DUAL;
    }
    ~Programme() { glp_delete_prob(problem); }
};

JumpCounts::JumpCounts(const PatternBoard& board) : start_(board.start), lp_(new Programme) {
    for (Cells hole = board.holes; hole; hole &= hole - 1) {
        const int cell = LowestCell(hole);
        row_[cell] = int(holes_.size());
        holes_.push_back(cell);
    }
    for (int d = 0; d < DIRECTION_COUNT; ++d) {
        for (Cells source = board.sources[d]; source; source &= source - 1) {
            const int from = LowestCell(source);
            jumps_.push_back({from, from + MIDDLE_STEP[d], from + 2 * MIDDLE_STEP[d]});
        }
    }
    // Rows: one a hole. Columns: the jumps' counts.
    glp_prob* problem = lp_->problem;
    const int holes = int(holes_.size()), jumps = int(jumps_.size());
    glp_add_rows(problem, holes);
    glp_add_cols(problem, jumps);
    std::vector<int> rowOf{0}, columnOf{0};
    std::vector<double> entries{0};
    auto add = [&](int row, int column, double entry) {
        rowOf.push_back(row + 1);
        columnOf.push_back(column + 1);
        entries.push_back(entry);
    };
    for (int j = 0; j < jumps; ++j) {
        add(row_[jumps_[j].from], j, -1);
        add(row_[jumps_[j].over], j, -1);
        add(row_[jumps_[j].to], j, 1);
    }
    glp_load_matrix(problem, int(entries.size()) - 1, rowOf.data(), columnOf.data(),
                    entries.data());
}

JumpCounts::~JumpCounts() = default;

void JumpCounts::SetBounds(int jump) {
    glp_set_col_bnds(lp_->problem, jump + 1, low_[jump] == high_[jump] ? GLP_FX : GLP_DB,
                     low_[jump], high_[jump]);
}

bool JumpCounts::Refutes(Cells position, const std::vector<std::int64_t>& weights,
                         const std::vector<int>& low, const std::vector<int>& high) const {
    // Larger weights than a certificate needs could overflow the sums below.
    for (const std::int64_t weight : weights) {
        if (weight > MAX_WEIGHT || weight < -MAX_WEIGHT) return false;
    }
    // The equations times their weights, added up: Σ c·x = right.
    std::int64_t right = 0;
    for (std::size_t i = 0; i < holes_.size(); ++i) {
        right += weights[i] * (Marble(position, holes_[i]) - Marble(start_, holes_[i]));
    }
    std::int64_t least = 0, most = 0;
    for (std::size_t j = 0; j < jumps_.size(); ++j) {
        const Line& jump = jumps_[j];
        const std::int64_t c =
            weights[row_[jump.to]] - weights[row_[jump.from]] - weights[row_[jump.over]];
        least += c * (c > 0 ? low[j] : high[j]);
        most += c * (c > 0 ? high[j] : low[j]);
    }
    return right < least || right > most;
}

// Solves the current case's programme: true when GLPK finds counts or finds that there
// are none, false when it cannot tell.
bool JumpCounts::Solve() {
    glp_prob* problem = lp_->problem;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (glp_simplex(problem, &lp_->settings) == 0) {
            const int status = glp_get_status(problem);
            if (status == GLP_OPT || status == GLP_NOFEAS) return true;
        }
        glp_adv_basis(problem, 0);  // once more, from a fresh basis
    }
    return false;
}

// The weights GLPK's last solve found, when it found no counts: the row of the basis's
// inverse for the equation it could not satisfy. Empty when GLPK does not name it.
std::vector<std::int64_t> JumpCounts::Weights() const {
    glp_prob* problem = lp_->problem;
    const int rows = int(holes_.size());
    const int variable = glp_get_unbnd_ray(problem);
    int place = 0;  // in the basis, from 1
    if (variable >= 1 && variable <= rows) {
        place = glp_get_row_bind(problem, variable);
    } else if (variable > rows) {
        place = glp_get_col_bind(problem, variable - rows);
    }
    if (place <= 0) return {};
    std::vector<double> row(rows + 1, 0.0);
    row[place] = 1;
    glp_btran(problem, row.data());
    double largest = 0;
    for (int i = 1; i <= rows; ++i) largest = std::max(largest, std::abs(row[i]));
    if (largest == 0) return {};
    std::vector<std::int64_t> weights(rows);
    for (int i = 0; i < rows; ++i) {
        weights[i] = std::llround(row[i + 1] / largest * WEIGHT_SCALE);
    }
    return weights;
}

// Whether the current case holds no whole-number counts, proved before the count of cases
// passes `lastCase`.
bool JumpCounts::Closed(std::uint64_t lastCase) {
    if (++cases_ > lastCase || !Solve()) return false;
    glp_prob* problem = lp_->problem;
    if (glp_get_status(problem) == GLP_NOFEAS) {
        const std::vector<std::int64_t> weights = Weights();
        if (weights.empty() || !Refutes(position_, weights, low_, high_)) return false;
        ++certificates_;
        return true;
    }
    // Split on the count furthest from a whole number.
    int split = -1;
    double value = 0, furthest = FRACTION;
    for (std::size_t j = 0; j < jumps_.size(); ++j) {
        const double x = glp_get_col_prim(problem, int(j) + 1);
        const double off = std::abs(x - std::round(x));
        if (off > furthest) {
            furthest = off;
            split = int(j);
            value = x;
        }
    }
    if (split < 0) return false;  // whole numbers solve it
    // The side nearer the programme's value first: where counts exist, they come sooner.
    const int at = int(std::floor(value));
    const int low = low_[split], high = high_[split];
    const bool upFirst = value - at > 0.5;
    bool closed = true;
    for (int side = 0; side < 2 && closed; ++side) {
        if ((side == 0) == upFirst) {
            low_[split] = at + 1;
        } else {
            high_[split] = at;
        }
        SetBounds(split);
        closed = Closed(lastCase);
        low_[split] = low;
        high_[split] = high;
    }
    SetBounds(split);
    return closed;
}

bool JumpCounts::Unreachable(Cells position, std::uint64_t caseLimit) {
    const int made = CountCells(start_) - CountCells(position);
    // A jump takes a marble off and none puts one on.
    if (made <= 0) return position != start_;
    glp_prob* problem = lp_->problem;
    for (std::size_t i = 0; i < holes_.size(); ++i) {
        const double change = Marble(position, holes_[i]) - Marble(start_, holes_[i]);
        glp_set_row_bnds(problem, int(i) + 1, GLP_FX, change, change);
    }
    position_ = position;
    low_.assign(jumps_.size(), 0);
    high_.assign(jumps_.size(), made);
    for (std::size_t j = 0; j < jumps_.size(); ++j) SetBounds(int(j));
    return Closed(cases_ + caseLimit);
}

CountProof ProveNoneLeft(const PatternBoard& board, const PositionClasses& classes, int marbles,
                         const CountLimits& limits) {
    CountProof proof;
    JumpCounts counts(board);
    // The positions of that many marbles in the start's class, each ruled out on its own.
    std::vector<int> holes;
    for (Cells hole = board.holes; hole; hole &= hole - 1) holes.push_back(LowestCell(hole));
    const Cells startClass = classes.ClassOf(board.start);
    std::vector<Cells> open;
    bool gaveUp = marbles < 1;
    auto each = [&](auto&& self, int left, std::size_t first, Cells position) -> void {
        if (gaveUp) return;
        if (left == 0) {
            if (classes.ClassOf(position) != startClass) return;
            if (++proof.endings > limits.endings || counts.Cases() > limits.cases) {
                gaveUp = true;
            } else if (!counts.Unreachable(position, limits.casesEach)) {
                open.push_back(position);
            }
            return;
        }
        for (std::size_t i = first; i + left <= holes.size(); ++i) {
            self(self, left - 1, i + 1, position | Bit(holes[i]));
        }
    };
    each(each, marbles, 0, 0);
    if (!gaveUp) {
        proof.open = open.size();
        std::set<Cells> seen(open.begin(), open.end());
        std::vector<Cells> waiting = open;
        while (!waiting.empty() && !gaveUp) {
            const Cells position = waiting.back();
            waiting.pop_back();
            // The positions one jump before: the jump's landing hole full, its other two
            // empty, and the other way round before it.
            for (const JumpCounts::Line& jump : counts.Jumps()) {
                const Cells landed = Bit(jump.to), left = Bit(jump.from) | Bit(jump.over);
                if (!(position & landed) || (position & left)) continue;
                const Cells before = (position & ~landed) | left;
                if (!seen.insert(before).second) continue;
                if (before == board.start || ++proof.positions > limits.positions ||
                    counts.Cases() > limits.cases) {
                    gaveUp = true;
                    break;
                }
                if (!counts.Unreachable(before, limits.casesEach)) waiting.push_back(before);
            }
        }
    }
    proof.proved = !gaveUp;
    proof.cases = counts.Cases();
    proof.certificates = counts.Certificates();
    return proof;
}

}  // namespace solver
