// The run's best winning time of each pattern: kept in the records, shown on the bar.
#include "core/best_times.h"

#include "core/clock.h"
#include "core/game_records.h"
#include "core/ui_handles.h"

namespace {

constexpr std::uint32_t NEW_BEST_SHOWN_MS = 3000;

}  // namespace

void RecordWinningTime(int seconds) {
    std::optional<int>& best = gameRecords.bestTimes.seconds[gameOptions.patternNumber];
    const bool better = !best || seconds < *best;
    if (better) best = seconds;
    SetButtonBarText(better ? "A new best time!" : "", BestText());
    if (better) SetTimer(uiHandles.mainWindow, NEW_BEST_TIMER, NEW_BEST_SHOWN_MS);
}

std::string BestText() {
    const std::optional<int> best = gameRecords.bestTimes.seconds[gameOptions.patternNumber];
    return best ? "Best " + FormatClock(*best / 60, *best % 60) : std::string();
}

void ShowBestTime() {
    SetButtonBarText("", BestText());
}
