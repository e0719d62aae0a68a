#pragma once
// Runs the real hueloom-cli binary and captures what it printed.
#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The child's peak resident memory (getrusage's ru_maxrss), in MiB.
    double peakResidentMiB = 0;
};

// runAs: a user id the child switches to before it starts (needs root).
CliResult runCli(const std::vector<std::string>& args, int runAs = -1);
