// What one open channel writes to or reads from. Channels owns the numbering,
// the names and the busy checks; each kind of target knows its own device.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

class ChannelTarget {
public:
    // Quiet: drops whatever is unfinished (a file being written keeps its old content).
    virtual ~ChannelTarget() = default;

    virtual void write(std::string_view text, bool lineEnd) = 0;
    virtual void padToColumn(int column) = 0;
    virtual void endLine() = 0;
    // The next item's text; error 62 when there is none.
    virtual std::string readItem(bool number);
    // Completes the channel (a written file replaces the old one); may raise.
    virtual void finish() {}
};

// A target fed with bytes: the text line format, CR LF line ends, and the
// column counted for padding.
class ByteTarget : public ChannelTarget {
public:
    void write(std::string_view text, bool lineEnd) override;
    void padToColumn(int column) override;
    void endLine() override;

protected:
    virtual void put(std::string_view bytes) = 0;
    // The device's own view of the column after text was put (a printer's margin).
    virtual long long columnAfter(long long column) const { return column; }

private:
    long long column_ = 1;
};

// "NUL": takes everything, holds nothing.
class NullTarget final : public ByteTarget {
protected:
    void put(std::string_view) override {}
};

}  // namespace kelvoran
