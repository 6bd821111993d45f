// bitlayout-cli calc [--format text|json] [--decimal-separator S] TYPE A OP B [C]:
// one operation bit by bit. Prints its own messages and returns the exit
// code: 0 done, 2 a rejected operand or an operation with nothing to store
// (the message on stderr, nothing on stdout), 64 a usage mistake.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bitlayout::cli {

int calc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bitlayout::cli
