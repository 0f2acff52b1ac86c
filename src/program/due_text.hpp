// The list of what is due as due writes it: a line per item due, naming each
// rule that fired, then a line that sums up (UTF-8, LF).
#pragma once

#include <string>

#include "program/due_list.hpp"

namespace kelvoran {

std::string dueText(const DueList& list);

}  // namespace kelvoran
