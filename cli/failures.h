// What stops a subcommand, as the companion reports it (cli/run.cpp): a
// usage mistake (a hint after "bitlayout-cli: ", exit 64) and input the user
// must correct (its message, exit 2). A text the conversion refuses raises
// the core's Error instead.
#pragma once

#include <string>

namespace bitlayout::cli {

struct UsageError {
    std::string hint;
};

struct InputError {
    std::string message;
};

}  // namespace bitlayout::cli
