// bitlayout-cli sheet: the questions of a seed or of a roster, printed as a
// sheet, a course site's import or data for other tools.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bitlayout::cli {

// Exit codes as the companion's: 0, 2 a roster that cannot be read, 64 usage.
int sheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bitlayout::cli
