// The companion as a function of its command line, so that the program and
// the fuzzer run the same code: the output goes to `out`, the messages to
// `err`, and the exit code comes back.
#pragma once

#include <ostream>

namespace bitlayout::cli {

// Exit codes: 0 done (or a right answer), 1 a wrong answer, 2 the number was
// rejected (its message on err), 64 a usage mistake (a hint on err), 74 the
// output could not be written (a message on err), as sysexits' EX_IOERR.
inline constexpr int kExitDone = 0;
inline constexpr int kExitWrong = 1;
inline constexpr int kExitRejected = 2;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitWriteError = 74;

// argv[0] is the program's name, as main receives it.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace bitlayout::cli
