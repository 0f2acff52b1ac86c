/*
 * Builds history records that name the current car and finds a car's last odometer reading.
 * carHistoryRecord fills in time, file, identity and event; recordSavedServices puts that identity
 * on the waiting services before they are recorded. File names are stored after cp437ToUtf8, so
 * the one given to latestOdometer must be in that form too, as historyCarFile returns it.
 */
#include "directory/car_history.hpp"

#include "core/history_recording.hpp"
#include "directory/car_file.hpp"
#include "text/cp437.hpp"

namespace kelvoran {

std::string historyCarFile(ProgramContext& program) {
    // The name is derived from a copy, so that asking for it does not normalise state.car.
    CurrentCar car = program.state.car;
    return cp437ToUtf8(carFileName(car));
}

HistoryRecord carHistoryRecord(ProgramContext& program, std::string_view event) {
    ProgramState& state = program.state;
    CurrentCar car = state.car;
    const std::string file = carFileName(car);
    HistoryRecord record;
    record.recorded = recordedNow(program.console);
    record.carFile = cp437ToUtf8(file);
    // The directory's texts, as the export and the user know the car; the
    // loaded car's normalised ones when the directory no longer lists it.
    DirectoryEntry identity{state.car.make, state.car.model, state.car.year};
    for (int i = 1; i <= state.directory.count; ++i) {
        CurrentCar listed{state.entry(i).make, state.entry(i).model, state.entry(i).year};
        // Compared by derived name, since state.car may already be normalised while the entry is
        // not.
        if (carFileName(listed) == file) {
            identity = state.entry(i);
            break;
        }
    }
    record.make = cp437ToUtf8(identity.make);
    record.model = cp437ToUtf8(identity.model);
    record.year = cp437ToUtf8(identity.year);
    record.event = event;
    return record;
}

bool recordSavedServices(ProgramContext& program, bool quiet) {
    std::vector<HistoryRecord> services = std::move(program.state.pendingServices);
    // Emptied before recording, so that a later call cannot record the same services twice; the
    // move alone does not guarantee an empty vector.
    program.state.pendingServices.clear();
    if (services.empty()) return false;
    const HistoryRecord car = carHistoryRecord(program, historyEvent::service);
    for (HistoryRecord& service : services) {
        service.carFile = car.carFile;
        service.make = car.make;
        service.model = car.model;
        service.year = car.year;
    }
    return recordInHistory(program, std::move(services), quiet);
}

std::optional<std::int32_t> latestOdometer(HostFiles& files, std::string_view carFile) {
    std::optional<std::int32_t> latest;
    readHistory(files, [&](const HistoryRecord& record, std::string_view) {
        if (record.carFile != carFile || record.event != historyEvent::odometer) return;
        // A later reading replaces an earlier one even when it is lower: 50000 followed by 48000
        // gives 48000. A record without a mileage value changes nothing.
        if (const std::optional<std::int32_t> mileage = record.mileageValue()) latest = mileage;
    }, recordTexts(historyEvent::odometer, carFile));
    return latest;
}

}  // namespace kelvoran
