// Whole command lines of the companion, run in-process: the input's bytes,
// cut at each NUL, are the arguments after the program's name.
//   - the exit code is one the manual documents (74 cannot happen: the
//     output is a string);
//   - a success prints something and no message; a wrong answer prints its
//     verdict and no message;
//   - a rejected input or a usage mistake prints nothing and one line on
//     stderr with no control character in it (a usage hint after the
//     program's name); grade's rows that could not be graded are a line
//     each, beside the others' grades.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// --count asks for up to a million exercises; two digits cover its paths.
bool tooLong(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--count" && i + 1 < args.size() && args[i + 1].size() > 2) return true;
        if (a.starts_with("--count=") && a.size() > 10) return true;
    }
    return false;
}

bool oneVisibleLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') return false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"bitlayout-cli"};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at <= input.size();) {
        const size_t end = std::min(input.find('\0', at), input.size());
        args.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    if (size == 0) args.pop_back();
    if (args.size() > 12 || tooLong(args)) return 0;
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    std::ostringstream out, err;
    const int code = bitlayout::cli::run(static_cast<int>(argv.size()), argv.data(), out, err);
    switch (code) {
    case bitlayout::cli::kExitDone:
    case bitlayout::cli::kExitWrong:
        require(!out.str().empty() && err.str().empty());
        break;
    case bitlayout::cli::kExitRejected:
        // grade still prints the rows it could grade, and a line for each it could not.
        if (args.size() > 1 && args[1] == "grade" && !err.str().empty()) {
            std::istringstream lines(err.str());
            for (std::string line; std::getline(lines, line);) require(oneVisibleLine(line + "\n"));
            break;
        }
        require(out.str().empty() && oneVisibleLine(err.str()));
        break;
    case bitlayout::cli::kExitUsage:
        require(out.str().empty() && oneVisibleLine(err.str()) && err.str().starts_with("bitlayout-cli: "));
        break;
    default:
        std::abort();
    }
    return 0;
}
