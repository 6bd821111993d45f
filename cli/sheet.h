// bitlayout-cli sheet: the questions of a seed or of a roster, printed as a
// sheet, a course site's import or data for other tools.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bitlayout::cli {

// A roster that cannot be read raises InputError, a usage mistake UsageError
// (cli/failures.h), which the companion reports with exit codes 2 and 64.
int sheetCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace bitlayout::cli
