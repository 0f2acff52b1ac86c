// `kelvoran notify`, for a timer or cron: what due would list, delivered only
// when it differs from what was delivered last or that has grown old, to a
// command's standard input or to standard output; nothing otherwise, so that
// no mail is sent. What was delivered is kept in NOTIFY.STATE.
#pragma once

#include "files/delivery_process.hpp"
#include "program/command.hpp"
#include "program/command_runner.hpp"

namespace kelvoran {

// Its exit status: 0 delivered or nothing to deliver, 1 the command failed, 2
// wrong arguments and every trouble with a file or the output.
extern const Command notifyCommand;

// The command's run with the command's time limits given (60 seconds for the
// command line).
int runNotify(CommandData& data, const CommandArguments& arguments, const DeliveryLimits& limits);

}  // namespace kelvoran
