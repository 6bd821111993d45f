// bitlayout-cli calc [--format text|json] [--decimal-separator S] TYPE A OP B [C]:
// one operation bit by bit. The companion reads the command line as it reads
// every subcommand's (cli/run.cpp); a text the conversion refuses raises its
// Error there too.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/calc/calculation.h"
#include "core/text/separator.h"
#include "explain/calc_text.h"

namespace bitlayout::cli {

// "+", "-", "*" (or "x", "×"), "/" (or ":", "÷").
std::optional<Operation> operationFrom(std::string_view s);

struct CalcRequest {
    int type = 0;
    std::string a, b;
    std::optional<std::string> c;
    Operation op = Operation::Add;
    DecimalSeparator separator;
    bool json = false;
};

// Prints the operation and returns the exit code: 0 done, 2 an operation with
// nothing to store (the message on err, nothing on out).
int calc(const CalcRequest& r, std::ostream& out, std::ostream& err);

}  // namespace bitlayout::cli
