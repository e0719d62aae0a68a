#pragma once
// Runs the real hueloom-cli binary and captures what it printed.
#include <string>
#include <vector>

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CliResult runCli(const std::vector<std::string>& args);
// The same with `input` on standard input.
CliResult runCli(const std::vector<std::string>& args, const std::string& input);
