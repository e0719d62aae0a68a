#pragma once
// hueloom-service's command line: serving (`--config FILE`, `--listen
// ADDR:PORT`, `--data-dir DIR`, `--behind-proxy`) and the account
// subcommands (`account add EMAIL`, `account remove EMAIL`, `account list`),
// which take the same overrides. Passwords come from standard input, never
// from the command line, where every user of the machine could read them.
#include <iosfwd>
#include <string>
#include <vector>

#include "service_config.h"

namespace hueloom::service {

struct CommandLine {
    ServiceConfig config;
    std::vector<std::string> positionals;  // e.g. "account", "add", "a@b.c"
    bool help = false;
};

// Throws ConfigError for an unknown option, a missing value, or a bad file.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

// `account add|remove|list`; returns the exit status.
int runAccountCommand(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace hueloom::service
