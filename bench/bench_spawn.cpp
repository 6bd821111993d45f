// Start-up time of whole programs in rounds: each round starts every
// candidate RUNS times, in a new random order, and prints the mean wall time
// from the spawn to the end of the wait, with the output thrown away.
//
//   bench_spawn ROUNDS RUNS -- NAME PROGRAM [ARG...] [-- NAME PROGRAM [ARG...]]...
//
// Prints one line per round and candidate: round, name, nanoseconds per run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    std::vector<char*> argv;  // null-terminated
};

bool runOnce(const Command& c, const posix_spawn_file_actions_t& quiet) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, c.argv[0], &quiet, nullptr, c.argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: bench_spawn ROUNDS RUNS -- NAME PROGRAM [ARG...] [-- ...]\n");
        return 64;
    }
    const int rounds = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    std::vector<Command> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc) break;
            commands.push_back({argv[++i], {}});
            continue;
        }
        commands.back().argv.push_back(argv[i]);
    }
    for (Command& c : commands) c.argv.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);

    for (const Command& c : commands)  // warm the page cache; fail early
        if (!runOnce(c, quiet)) {
            std::fprintf(stderr, "bench_spawn: %s failed\n", c.name.c_str());
            return 1;
        }

    std::mt19937 order(std::random_device{}());
    std::vector<size_t> index(commands.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    for (int round = 1; round <= rounds; ++round) {
        std::shuffle(index.begin(), index.end(), order);
        for (size_t i : index) {
            const auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < runs; ++r) runOnce(commands[i], quiet);
            const auto stop = std::chrono::steady_clock::now();
            const double ns = std::chrono::duration<double, std::nano>(stop - start).count();
            std::printf("%d\t%s\t%.0f\n", round, commands[i].name.c_str(), ns / runs);
        }
        std::fflush(stdout);
    }
    posix_spawn_file_actions_destroy(&quiet);
    return 0;
}
