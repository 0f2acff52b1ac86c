// Arbitrary bytes as an export of every format (the header's own, and each one
// named), fed whole and cut into blocks at a point the input chooses: the
// reader takes the file or refuses it with a reason, never anything else; a
// row it hands on holds a real date and a distance of 0 or more, and the
// rows are the same however the file is cut. The same bytes as a map of rules
// and as text for the car files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.hpp"
#include "directory/import_rules.hpp"
#include "files/export_reader.hpp"
#include "text/cp437_fold.hpp"

using namespace kelvoran;

namespace {

// The rows as text, or the refusal.
std::string readAll(std::string_view bytes, std::optional<ExportFormat> format, DateOrder order, std::size_t cut) {
    std::string rows;
    try {
        ExportReader reader(format, order, [&](ExportRow& row) {
            if (row.kind == ExportRow::Kind::service || row.kind == ExportRow::Kind::reading) {
                const ExportDate& date = row.date;
                if (date.year < 1000 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
                    __builtin_trap();
                if (row.distance < 0) __builtin_trap();
                if (row.item < 0 || row.item > itemCount) __builtin_trap();
            }
            if (row.line < 1) __builtin_trap();
            rows += std::to_string(row.line) + " " + std::to_string(static_cast<int>(row.kind)) + " " + row.text + " " +
                    std::to_string(row.date.key()) + " " + std::to_string(row.distance) + " " +
                    (row.cost ? std::to_string(row.cost->units()) : "-") + " " + std::to_string(row.item) + " " +
                    row.place.value_or("-") + " " + row.car + "\n";
        });
        for (std::size_t at = 0; at < bytes.size(); at += cut) reader.feed(bytes.substr(at, cut));
        reader.finish();
        return rows;
    } catch (const ExportTrouble& trouble) {
        return "refused: " + trouble.message;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cut = data[0] % 17 + 1;
    const DateOrder order = static_cast<DateOrder>(data[0] / 17 % 4);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::optional<ExportFormat>> formats = {std::nullopt};
    for (const ExportFormat format : {ExportFormat::lubelogger, ExportFormat::lubeloggerOdometer, ExportFormat::fuelly,
                                      ExportFormat::spritmonitor, ExportFormat::kelvoran})
        formats.emplace_back(format);
    for (const std::optional<ExportFormat>& format : formats) {
        // Refused either way (which trouble is met first may depend on the cut), or the same rows.
        const std::string whole = readAll(bytes, format, order, bytes.size() + 1);
        const std::string inBlocks = readAll(bytes, format, order, cut);
        if (whole.starts_with("refused: ") != inBlocks.starts_with("refused: ")) __builtin_trap();
        if (!whole.starts_with("refused: ") && whole != inBlocks) __builtin_trap();
    }

    const ProgramState state;
    try {
        for (const ItemRule& rule : readItemMap(bytes, state))
            if (rule.item < 0 || rule.item > itemCount || rule.pattern.empty()) __builtin_trap();
    } catch (const ExportTrouble&) {
    }
    const FoldedText folded = foldToCp437(bytes);
    for (const char c : folded.cp437)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    return 0;
}
