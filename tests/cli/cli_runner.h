#pragma once
// Runs the real hueloom-cli binary and captures what it printed.
#include <string>
#include <utility>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // The child's peak resident memory (getrusage's ru_maxrss), in MiB.
    double peakResidentMiB = 0;
};

// Variables set for the run only, on top of the test's own environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct CliRunOptions {
    Environment environment;
    std::string input;  // given on standard input
    int runAs = -1;     // a user id the child switches to before it starts (needs root)
};

// XDG_DATA_HOME is a fresh folder of this test process unless the environment
// sets it, so no test reads or writes the user's own generation cache.
CliResult runCliWith(const std::vector<std::string>& args, const CliRunOptions& options);

CliResult runCli(const std::vector<std::string>& args, const Environment& environment = {});
// The same with `input` on standard input.
CliResult runCli(const std::vector<std::string>& args, const std::string& input);
CliResult runCli(const std::vector<std::string>& args, int runAs);

// The data folder runCli gives the CLI by default.
const std::string& defaultCliDataFolder();
