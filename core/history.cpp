// The game's history: positions kept before each jump, and an index into them.
#include "core/history.h"

#include "core/game_records.h"

namespace {

// Keeps one list of jumps split by one index: entries before `position` stand, the rest were taken
// back. RecordJump and StepBack move the index. NextJump only reads, so a redo moves it forward
// when PlayJump records the same jump again.
History& GameHistory() {
    return gameRecords.history;
}

}  // namespace

void RecordJump(const CellGrid& before, const Jump& jump) {
    History& history = GameHistory();
    if (history.position < history.entries.size()) {
        const HistoryEntry& next = history.entries[history.position];
        if (next.jump == jump && next.before == before) {
            ++history.position;
            return;
        }
    }
    // With five entries and `position` 3, the last two go and the new jump becomes the fourth.
    history.entries.resize(history.position);
    history.entries.push_back(HistoryEntry{before, jump});
    history.position = history.entries.size();
}

void ClearHistory() {
    GameHistory() = History{};
}

bool CanUndo() {
    return GameHistory().position > 0;
}

bool CanRedo() {
    return GameHistory().position < GameHistory().entries.size();
}

const HistoryEntry* StepBack() {
    History& history = GameHistory();
    if (history.position == 0) return nullptr;
    // The pointer leads into the vector, so it must be used before the next RecordJump or
    // ClearHistory.
    return &history.entries[--history.position];
}

std::optional<Jump> NextJump() {
    if (!CanRedo()) return std::nullopt;
    return GameHistory().entries[GameHistory().position].jump;
}
