/*
 * Builds history records for the current car and hands them to the pending history, which keeps
 * whatever could not be written. A HistoryError from an append goes no further than
 * recordInHistory, which turns it into an outcome and, where allowed, a notice on the screen.
 */
#include "core/history_recording.hpp"

#include <utility>

#include "core/car_identity.hpp"
#include "core/screen_text.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

std::string recordedNow(Console& console) { return isoDateTime(console.today(), console.timeOfDay()); }

HistoryRecord carHistoryRecord(ProgramContext& program, std::string_view event) {
    const ProgramState& state = program.state;
    const std::string file = carFileNameOf(state.car);
    // The directory's texts, as the export and the user know the car.
    DirectoryEntry identity{state.car.make, state.car.model, state.car.year};
    // The number found counts from 1, hence the minus one below. The file name is compared before
    // its conversion to UTF-8.
    if (const auto listed = entryHolding(state.directory, state.directory.count, file, NameMatch::exact))
        identity = state.directory.entries.at(*listed - 1);
    HistoryRecord record;
    record.recorded = recordedNow(program.console);
    record.carFile = cp437ToUtf8(file);
    record.make = cp437ToUtf8(identity.make);
    record.model = cp437ToUtf8(identity.model);
    record.year = cp437ToUtf8(identity.year);
    record.event = event;
    return record;
}

bool tellHistoryTrouble(ProgramContext& program, const HistoryError& error) {
    // Asking uses up the one notice, as firstTrouble sets its flag while it answers.
    if (!program.state.history.firstTrouble()) return false;
    Screen& screen = program.screen;
    screen.clearWindow();
    program.console.beep();
    writeCentred(screen, 10, cutTo(error.what(), Screen::columns));
    writeCentred(screen, 11, "The history is not kept; the car files are saved.  Press a key to continue");
    program.console.waitKey();
    return true;
}

HistoryOutcome recordInHistory(ProgramContext& program, std::vector<HistoryRecord> records, HistoryNotice notice) {
    try {
        program.state.history.append(program.files, std::move(records));
        return HistoryOutcome::kept;
    } catch (const HistoryError& error) {
        // The notice setting is tested first, so that never does not use up the single notice and
        // a later call can still show it.
        const bool told = notice == HistoryNotice::once && tellHistoryTrouble(program, error);
        return told ? HistoryOutcome::toldNow : HistoryOutcome::waiting;
    }
}

HistoryOutcome recordSavedServices(ProgramContext& program, HistoryNotice notice) {
    PendingHistory& history = program.state.history;
    if (history.unsavedServices().empty()) return HistoryOutcome::kept;
    // Taking the services empties their store before the write. If the write fails they wait among
    // the unwritten records, so the next call does not add them twice.
    return recordInHistory(program, history.takeSavedServices(), notice);
}

}  // namespace kelvoran
