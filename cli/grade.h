// bitlayout-cli grade: a group's answers to a sheet checked against the
// sheet's key, each student's score and what the group got wrong.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bitlayout::cli {

// Exit codes as the companion's: 0 every row graded, 2 a row was not (each
// said on `err` with its line; the others are graded) or the key or the
// answers cannot be read, 64 usage.
int gradeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bitlayout::cli
