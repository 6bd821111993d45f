// bitlayout-cli's entry: the companion (cli/run.h) on the process's streams.
#include <iostream>

#include "cli/run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return bitlayout::cli::run(argc, argv, std::cout, std::cerr);
}
