// Decides all fifteen patterns and prints the README's table of them, or writes it there.
// Usage: pattern_table [--layer-limit MIB] [--update README.md] [--write-endings FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/patterns.h"
#include "tools/solver/known_endings.h"
#include "tools/solver/pattern_solver.h"

namespace {

// Runs the solver on each pattern in PatternChoiceTable and turns the verdicts into a Markdown
// table that says how each answer was reached. main() reads the options and calls
// InitPatternTable() before Table(), which reads PatternTable. Table() decides one pattern at a
// time, replays the jumps it got, and stores them by pattern number for WriteEndings(). The
// finished text carries its own start and end markers, so Update() can swap it for the old table
// in a README and find it again next time. An empty table means a failed replay, and then nothing
// is written.
constexpr const char* USAGE =
    "usage: pattern_table [--layer-limit MIB] [--update README.md] [--write-endings FILE]\n"
    "  --layer-limit    the proof gives up when the positions after some number of jumps\n"
    "                   take more than this many MiB (default 96)\n"
    "  --write-endings  writes each pattern's jumps to its best ending (a win where there\n"
    "                   is one) to FILE, the game's tests' data";
// Update() finds the old table by these two exact texts, so a README must hold them character for
// character.
constexpr std::string_view TABLE_START = "<!-- pattern table: made by tools/solver -->";
constexpr std::string_view TABLE_END = "<!-- end of pattern table -->";

// 84038798 as "84 038 798".
std::string Thousands(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string spaced;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before a digit when the digits left, itself included, are a multiple of
        // three. With the 8 digits of 84038798 that is at i = 2 (6 left) and i = 5 (3 left); i > 0
        // keeps 123456 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) spaced += ' ';
        spaced += digits[i];
    }
    return spaced;
}

// Builds the table's last column. A win needs no lower bound, so it returns at once; otherwise
// each proof that holds adds a clause, joined by "; ".
std::string HowDecided(const solver::Verdict& verdict) {
    if (verdict.Winnable()) {
        return verdict.beamWidth > 0 ? "a win found by beam search (" +
                                           std::to_string(verdict.beamWidth) + " positions a jump)"
                                     : "a win found by the search through every position";
    }
    std::string how;
    if (verdict.knownEnding) {
        how = "a game found outside the solver, replayed (see tools/solver)";
    }
    // A floor of 1 rules nothing out, so it is not mentioned.
    if (verdict.classFewest > 1) {
        if (!how.empty()) how += "; ";
        how += "position classes: never fewer than " + std::to_string(verdict.classFewest);
    }
    if (verdict.counts && verdict.counts->proved) {
        const solver::CountProof& counts = *verdict.counts;
        if (!how.empty()) how += "; ";
        // The counts rule out positions of one marble fewer than the best ending. A jump takes off
        // one marble, so a game down to 1 would first pass through 2: with fewestLeft 3, ruling
        // out 2 covers "2 or fewer".
        const std::string fewer = std::to_string(verdict.fewestLeft - 1);
        how += "jump counts, each case closed by a certificate checked exactly: never " + fewer +
               " or fewer (" + Thousands(counts.endings) + " positions of " + fewer +
               " in the start's class: " + Thousands(counts.endings - counts.open) +
               " ruled out by their counts, the other " + Thousands(counts.open) +
               " by those of the " + Thousands(counts.positions) + " positions before them; " +
               Thousands(counts.cases) + " cases)";
    }
    // Named only when it proves more than the classes did: with classFewest 2, a provedAtLeast of
    // 2 adds nothing and 3 does.
    if (verdict.searchedAll && verdict.provedAtLeast > verdict.classFewest) {
        if (!how.empty()) how += "; ";
        how += "all positions a game can reach (" + Thousands(verdict.positions) +
               "): never fewer than " + std::to_string(verdict.provedAtLeast);
    }
    if (!verdict.FewestProved()) {
        if (!how.empty()) how += "; ";
        // With fewestLeft 3, a provedAtLeast of 2 gives "fewer than 3 not ruled out": a win is
        // excluded but 2 marbles are not. A provedAtLeast of 1 leaves even the win open.
        how += verdict.Decided()
                   ? "fewer than " + std::to_string(verdict.fewestLeft) + " not ruled out"
                   : "the search for a win gave up";
    }
    return how;
}

// The table, or an empty text when a list of jumps does not replay to what it claims;
// each pattern's jumps to its best ending go to `endings`, slot = pattern number.
std::string Table(solver::SearchOptions options, std::vector<std::vector<Jump>>& endings) {
    std::ostringstream table;
    table << TABLE_START << "\n\n"
          << "| # | Pattern | Marbles | Can be won | Fewest left | Jumps in a known win "
             "| How it was decided |\n"
          << "|---|---|---|---|---|---|---|\n";
    for (const PatternChoice& choice : PatternChoiceTable) {
        const auto started = std::chrono::steady_clock::now();
        const CellGrid& grid = PatternTable[choice.number];
        // Replaced for each pattern, so one pattern's ending is not tried on the next; `options`
        // is a copy, and the caller's stays as it was.
        options.knownEnding = solver::KnownEnding(choice.number);
        const solver::Verdict verdict = solver::Decide(grid, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        // Progress goes to stderr, which keeps stdout for the table alone.
        std::fprintf(stderr, "%2d %-18s %2d left, %.2f s\n", choice.number, choice.name,
                     verdict.fewestLeft, took.count());
        // Checks the verdict apart from the search: every jump must be allowed where it is made,
        // and the marbles left must number what the verdict claims.
        const auto left = solver::Replay(grid, verdict.jumps);
        if (!left || solver::CountCells(*left) != verdict.fewestLeft) {
            std::fprintf(stderr, "pattern_table: the jumps for pattern %d do not replay\n",
                         choice.number);
            return {};
        }
        endings[choice.number] = verdict.jumps;
        table << "| " << choice.number << " | " << choice.name << " | " << verdict.marbles << " | "
              << (verdict.Winnable()  ? "yes"
                  : verdict.Decided() ? "no"
                                      : "not decided")
              << " | " << verdict.fewestLeft << " | "
              << (verdict.Winnable() ? std::to_string(verdict.jumps.size()) : "–") << " | "
              << HowDecided(verdict) << " |\n";
    }
    // No line break after the end marker: Update() keeps whatever follows it in the README, and
    // main() adds one when printing.
    table << "\n" << TABLE_END;
    return table.str();
}

// One pattern a line: its number, then each jump as fromRow,fromColumn-toRow,toColumn. The
// game's tests play them, so that they need no solver; the solver's tests check them.
bool WriteEndings(const char* path, const std::vector<std::vector<Jump>>& endings) {
    std::ofstream out(path);
    out << "# The jumps to each pattern's best known ending, a win for patterns 1 to 12: the\n"
           "# pattern's number, then fromRow,fromColumn-toRow,toColumn for each jump.\n"
           "# Written by pattern_table --write-endings; the solver's tests check it.\n";
    for (int number = 1; number <= PATTERN_COUNT; ++number) {
        out << number;
        for (const Jump& jump : endings[number]) {
            out << ' ' << jump.fromRow << ',' << jump.fromColumn << '-' << jump.toRow << ','
                << jump.toColumn;
        }
        out << '\n';
    }
    // A file that could not be opened also ends up here, since the failed stream ignores the
    // writes and stays failed.
    if (!out.flush()) {
        std::fprintf(stderr, "pattern_table: cannot write %s\n", path);
        return false;
    }
    return true;
}

bool Update(const char* path, const std::string& table) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    const std::size_t start = readme.find(TABLE_START);
    const std::size_t end = readme.find(TABLE_END);
    // Checked before the file is opened for writing, which empties it. An end before the start
    // would make the length below wrap round.
    if (!in || start == std::string::npos || end == std::string::npos || end < start) {
        std::fprintf(stderr, "pattern_table: %s has no pattern table between its markers\n", path);
        return false;
    }
    // Both markers are replaced too, as the new table brings its own. With start 100, end 500 and
    // a 29-character end marker, 429 characters go.
    readme.replace(start, end + TABLE_END.size() - start, table);
    std::ofstream out(path);
    out << readme;
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    solver::SearchOptions options;
    const char* readme = nullptr;
    const char* endingsPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last without its value fails this test and falls through to the usage
        // text and exit code 2.
        if (arg == "--update" && i + 1 < argc) {
            readme = argv[++i];
        } else if (arg == "--write-endings" && i + 1 < argc) {
            endingsPath = argv[++i];
        } else if (arg == "--layer-limit" && i + 1 < argc) {
            // MiB to bytes: 96 << 20 is 100 663 296.
            options.layerBytesLimit = std::size_t(std::strtoull(argv[++i], nullptr, 10)) << 20;
        } else {
            std::fprintf(stderr, "%s\n", USAGE);
            return 2;
        }
    }
    InitPatternTable();
    std::vector<std::vector<Jump>> endings(PATTERN_SLOTS);
    const std::string table = Table(options, endings);
    if (table.empty()) return 1;
    // The endings come before the README, so a failure here leaves the README as it was.
    if (endingsPath && !WriteEndings(endingsPath, endings)) return 1;
    if (!readme) {
        std::printf("%s\n", table.c_str());
        return 0;
    }
    return Update(readme, table) ? 0 : 1;
}
