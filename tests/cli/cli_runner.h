#pragma once
// Runs the real hueloom-cli binary and captures what it printed.
#include <string>
#include <utility>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Variables set for the run only, on top of the test's own environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// XDG_DATA_HOME is a fresh folder of this test process unless `environment`
// sets it, so no test reads or writes the user's own generation cache.
CliResult runCli(const std::vector<std::string>& args, const Environment& environment = {});

// The data folder runCli gives the CLI by default.
const std::string& defaultCliDataFolder();
