// What the print menu and the report command share: a report as a value, and
// the set of all three in the order they are written.
#pragma once

#include <vector>

#include "core/program_context.hpp"
#include "reports/configuration_report.hpp"
#include "reports/extended_report.hpp"
#include "reports/overdue_report.hpp"

namespace kelvoran {

// Writes one whole report into the open report channel.
using Report = void (*)(ProgramContext&);

inline const std::vector<Report> allReports = {extendedReport, configurationReport, overdueReport};

}  // namespace kelvoran
