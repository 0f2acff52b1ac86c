// Numbered channels on text files, the printer, the null device and the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/printer.hpp"
#include "text/numbers.hpp"

namespace kelvoran {

class ChannelTarget;
class HostFiles;
class ScreenDevice;
enum class FileAction;

enum class ChannelMode { reading, writing };

// A name of a file in the current directory: no path separator, no control
// character, not "." or "..". Names that come from data must never reach further.
bool isPlainFileName(std::string_view name);

// Every error a disk file's channel raises names that file (RunError::file).
class Channels {
public:
    Channels(ScreenDevice& screen, HostFiles& files, PrinterSettings printer = {});
    ~Channels();  // drops every open channel; unfinished files are left as they were
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    void open(std::string_view name, int number, ChannelMode mode);
    // Opens a writing channel on a target of the caller's (no file name).
    void attach(int number, std::unique_ptr<ChannelTarget> target);
    // Finishes the channel (a written disk file replaces the old one); not open:
    // nothing. A printer fault (25) leaves it open, for the close to be retried.
    void close(int number);
    // Drops the channel without finishing it; quiet, for leaving a step that failed.
    void discard(int number);
    // Drops every open channel without finishing it: a file being written keeps
    // its old content. Quiet: the program is ending.
    void discardAll();
    bool isOpen(int number) const;
    // Why the printer last raised error 25 (cause none while it has not).
    const PrinterFault& printerFault() const { return printerFault_; }
    // How the printer is reached: the path or the spooler command.
    const PrinterSettings& printerSettings() const { return printer_; }

    void deleteFile(std::string_view name);
    // True when the file of this name, in any letter case, is a symbolic link.
    bool isLink(std::string_view name) const;

    void write(int number, std::string_view text, bool lineEnd = false);
    void write(int number, std::int64_t value, bool lineEnd = false);  // as a print item
    void write(int number, Money value, bool lineEnd = false);
    void padToColumn(int number, int column);
    void endLine(int number);

    std::string readText(int number);
    std::int16_t readInt16(int number);
    std::int32_t readInt32(int number);
    Money readMoney(int number);

private:
    struct Slot {
        ChannelMode mode;
        std::string fileName;  // a disk file's name as the directory spells it; "" for a device
        std::unique_ptr<ChannelTarget> target;
    };
    Slot& openSlot(int number);
    // The step on the open channel's target, in the mode it needs; its errors
    // name the channel's file.
    template <class Step>
    decltype(auto) onChannel(int number, ChannelMode mode, Step&& step);
    // A disk file's target and name on slot (its mode set).
    void openFile(Slot& slot, std::string_view name);
    std::unique_ptr<ChannelTarget> openDevice(std::string_view name, ChannelMode mode);
    // The directory's spelling of name (an exact match first), "" when absent.
    std::string findFile(std::string_view name, FileAction action) const;
    // Error 55 when another channel holds the file in a conflicting mode.
    void requireNotBusy(std::string_view name, ChannelMode mode) const;

    ScreenDevice& screen_;
    HostFiles& files_;
    PrinterSettings printer_;
    PrinterFault printerFault_;
    std::unique_ptr<Slot> slots_[256];
};

// Closes its channel on every way out of a scope: finished by close(), dropped
// unfinished when the scope is left by an error.
class OpenChannel {
public:
    OpenChannel(Channels& channels, int number) : channels_(channels), number_(number) {}
    ~OpenChannel() { channels_.discard(number_); }
    OpenChannel(const OpenChannel&) = delete;
    OpenChannel& operator=(const OpenChannel&) = delete;

    void close() { channels_.close(number_); }

private:
    Channels& channels_;
    int number_;
};

}  // namespace kelvoran
