/*
 * Queues new records in the program state behind those still waiting and appends the whole queue,
 * so a failed append keeps both the records and their order.
 */
#include "core/history_recording.hpp"

#include "core/screen_text.hpp"

namespace kelvoran {

std::string recordedNow(Console& console) { return isoDateTime(console.today(), console.timeOfDay()); }

bool tellHistoryTrouble(ProgramContext& program, const HistoryError& error) {
    if (program.state.historyTroubleTold) return false;
    // Set before the notice is drawn, so it cannot come twice even if the wait for a key ends by
    // an exception.
    program.state.historyTroubleTold = true;
    Screen& screen = program.screen;
    screen.clearWindow();
    program.console.beep();
    writeCentred(screen, 10, cutTo(error.what(), Screen::columns));
    writeCentred(screen, 11, "The history is not kept; the car files are saved.  Press a key to continue");
    program.console.waitKey();
    return true;
}

bool recordInHistory(ProgramContext& program, std::vector<HistoryRecord> records, bool quiet) {
    std::vector<HistoryRecord>& waiting = program.state.unrecorded;
    waiting.insert(waiting.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    try {
        appendHistory(program.files, waiting);
        // Reached only when the append did not throw.
        waiting.clear();
        return false;
    } catch (const HistoryError& error) {
        // With quiet set the notice is skipped and not marked as told.
        return !quiet && tellHistoryTrouble(program, error);
    }
}

}  // namespace kelvoran
