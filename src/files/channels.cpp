#include "files/channels.hpp"

#include <algorithm>
#include <vector>

#include "errors/errors.hpp"
#include "files/disk_file.hpp"
#include "files/host_files.hpp"
#include "files/screen_device.hpp"

namespace kelvoran {

namespace {

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return foldCase(x) == foldCase(y); });
}

bool isScreenName(std::string_view name) {
    return name.size() >= 5 && name[4] == ':' && sameName(name.substr(0, 4), "SCRN");
}

bool isDeviceName(std::string_view name) {
    return isScreenName(name) || sameName(name, "LPT1") || sameName(name, "NUL");
}

void requireNumber(int number) {
    if (number < 1 || number > 255) raiseError(err::badFileName);
}

[[noreturn]] void raiseHostError(int errnoValue, FileAction action) {
    raiseError(errorNumberForErrno(errnoValue, action));
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || c == '/' || c == '\\';
    });
}

Channels::Channels(ScreenDevice& screen, HostFiles& files, PrinterSettings printer)
    : screen_(screen), files_(files), printer_(std::move(printer)) {}

Channels::~Channels() = default;

std::string Channels::findFile(std::string_view name, FileAction action) const {
    std::vector<std::string> names;
    if (const int error = files_.listDirectory(names); error != 0) raiseHostError(error, action);
    if (std::find(names.begin(), names.end(), name) != names.end()) return std::string(name);
    std::sort(names.begin(), names.end());
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& entry) { return sameName(entry, name); });
    return found == names.end() ? std::string() : *found;
}

void Channels::requireNotBusy(std::string_view name, ChannelMode mode) const {
    for (const auto& slot : slots_) {
        if (!slot || slot->fileName.empty() || !sameName(slot->fileName, name)) continue;
        if (mode == ChannelMode::writing || slot->mode == ChannelMode::writing) raiseError(err::fileAlreadyOpen);
    }
}

std::unique_ptr<ChannelTarget> Channels::openDevice(std::string_view name, ChannelMode mode) {
    if (sameName(name, "NUL")) return std::make_unique<NullTarget>();
    if (mode == ChannelMode::reading) raiseError(err::badFileMode);
    if (isScreenName(name)) return std::make_unique<ScreenTarget>(screen_);
    return openPrinter(files_, printer_, printerFault_);
}

void Channels::open(std::string_view name, int number, ChannelMode mode) {
    requireNumber(number);
    if (slots_[number]) raiseError(err::fileAlreadyOpen);
    auto slot = std::make_unique<Slot>(Slot{mode, "", nullptr});
    if (isDeviceName(name)) {
        slot->target = openDevice(name, mode);
    } else {
        if (!isPlainFileName(name)) raiseError(err::badFileName);
        const FileAction action = mode == ChannelMode::reading ? FileAction::reading : FileAction::writing;
        std::string found = findFile(name, action);
        if (found.empty()) {
            if (mode == ChannelMode::reading) raiseError(err::fileNotFound);
            found = name;
        }
        requireNotBusy(found, mode);
        if (mode == ChannelMode::reading)
            slot->target = std::make_unique<DiskReader>(files_, found);
        else
            slot->target = std::make_unique<DiskWriter>(files_, found);
        slot->fileName = found;
    }
    slots_[number] = std::move(slot);
}

void Channels::attach(int number, std::unique_ptr<ChannelTarget> target) {
    requireNumber(number);
    if (slots_[number]) raiseError(err::fileAlreadyOpen);
    slots_[number] = std::make_unique<Slot>(Slot{ChannelMode::writing, "", std::move(target)});
}

void Channels::close(int number) {
    requireNumber(number);
    if (!slots_[number]) return;
    try {
        slots_[number]->target->finish();
    } catch (const RunError& error) {
        // The channel is closed whatever its completion reports, but for a
        // printer fault: the printer keeps its job, and the retried close sends it.
        if (error.number() != err::deviceFault) slots_[number].reset();
        throw;
    }
    slots_[number].reset();
}

void Channels::discard(int number) {
    if (number >= 1 && number <= 255) slots_[number].reset();
}

void Channels::discardAll() {
    for (auto& slot : slots_) slot.reset();
}

bool Channels::isOpen(int number) const { return number >= 1 && number <= 255 && slots_[number] != nullptr; }

void Channels::deleteFile(std::string_view name) {
    if (!isPlainFileName(name)) raiseError(err::badFileName);
    const std::string found = findFile(name, FileAction::deleting);
    if (found.empty()) raiseError(err::fileNotFound);
    requireNotBusy(found, ChannelMode::writing);
    if (const int error = files_.remove(found); error != 0) raiseHostError(error, FileAction::deleting);
}

bool Channels::isLink(std::string_view name) const {
    if (!isPlainFileName(name)) return false;
    const std::string found = findFile(name, FileAction::reading);
    return !found.empty() && files_.isSymbolicLink(found);
}

Channels::Slot& Channels::openSlot(int number) {
    requireNumber(number);
    if (!slots_[number]) raiseError(err::badFileName);
    return *slots_[number];
}

ChannelTarget& Channels::writing(int number) {
    Slot& slot = openSlot(number);
    if (slot.mode != ChannelMode::writing) raiseError(err::badFileMode);
    return *slot.target;
}

ChannelTarget& Channels::reading(int number) {
    Slot& slot = openSlot(number);
    if (slot.mode != ChannelMode::reading) raiseError(err::badFileMode);
    return *slot.target;
}

void Channels::write(int number, std::string_view text, bool lineEnd) { writing(number).write(text, lineEnd); }

void Channels::write(int number, std::int64_t value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::write(int number, Money value, bool lineEnd) { write(number, printItem(value), lineEnd); }

void Channels::padToColumn(int number, int column) { writing(number).padToColumn(column); }

void Channels::endLine(int number) { writing(number).endLine(); }

std::string Channels::readText(int number) { return reading(number).readItem(false); }

namespace {
long double numberOf(const std::string& item) { return item.empty() ? 0.0L : readNumber(item); }
}  // namespace

std::int16_t Channels::readInt16(int number) { return toInt16(numberOf(reading(number).readItem(true))); }

std::int32_t Channels::readInt32(int number) { return toInt32(numberOf(reading(number).readItem(true))); }

Money Channels::readMoney(int number) { return toMoney(numberOf(reading(number).readItem(true))); }

}  // namespace kelvoran
