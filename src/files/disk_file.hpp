// Disk files of the current directory as channel targets.
#pragma once

#include <string>
#include <string_view>

#include "files/channel_target.hpp"
#include "files/host_files.hpp"

namespace kelvoran {

// Writes to a temporary file beside the target (beside the file a symbolic link
// leads to, for a link) and renames it over that only once every byte is on the
// disk; dropped unfinished, it leaves the target as it was and no temporary
// file behind.
class DiskWriter final : public ByteTarget {
public:
    // name: the file's name as the directory spells it.
    DiskWriter(HostFiles& files, const std::string& name);
    ~DiskWriter() override;
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    void finish() override;

protected:
    void put(std::string_view bytes) override;

private:
    void flushPending();

    HostFiles& files_;
    TemporaryFile temporary_;
    std::string pending_;
    int failure_ = 0;  // the error number of a write that failed
};

// The whole file, read at the opening, taken apart item by item.
class DiskReader final : public ChannelTarget {
public:
    DiskReader(HostFiles& files, const std::string& name);
    // Bytes already in memory, read by the same rules.
    explicit DiskReader(std::string bytes) : input_(std::move(bytes)) {}

    // Reading channels take no text.
    void write(std::string_view, bool) override {}
    void padToColumn(int) override {}
    void endLine() override {}
    std::string readItem(bool number) override;

private:
    bool atEnd() const;

    std::string input_;
    std::size_t position_ = 0;
};

}  // namespace kelvoran
