// hueloom-cli: the engine on the command line. One JSON document on stdout on
// success; on any error one line on stderr, nothing on stdout, exit 2 for bad
// arguments or input and 1 for anything else.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_support.h"
#include "common/log.h"
#include "commands.h"

namespace {

void printProgramHelp() {
    std::cout << "usage: hueloom-cli <command> [options]\n\n"
                 "The Hueloom paint-mixing engine on the command line. Every command prints\n"
                 "one JSON document; errors go to stderr with exit status 2 (bad input) or 1.\n\n"
                 "Commands:\n";
    for (const auto& command : hueloom::cli::commands()) {
        std::cout << "  " << command.name;
        for (std::size_t pad = std::strlen(command.name); pad < 12; ++pad) std::cout << ' ';
        std::cout << command.summary << '\n';
    }
    std::cout << "\nRun \"hueloom-cli <command> --help\" for a command's options.\n";
}

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printProgramHelp();
        return hueloom::cli::kExitBadInput;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printProgramHelp();
        return 0;
    }
    for (const auto& command : hueloom::cli::commands()) {
        if (args[0] != command.name) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const auto& arg : rest) {
            if (arg == "--help" || arg == "-h") {
                std::cout << command.usage;
                return 0;
            }
        }
        command.run(rest);
        return 0;
    }
    throw hueloom::cli::CliError("unknown command \"" + args[0] + "\" (see hueloom-cli --help)");
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's debug log stays quiet: stderr carries the one error line.
    // --verbose, where a command offers it, sends the log there too.
    hueloom::log::setSink([](std::string_view) {});
    try {
        return run(argc, argv);
    } catch (const hueloom::cli::CliError& error) {
        std::cerr << "hueloom-cli: " << error.what() << '\n';
        return error.exitCode();
    } catch (const std::exception& error) {
        std::cerr << "hueloom-cli: " << error.what() << '\n';
        return hueloom::cli::kExitFailure;
    } catch (...) {
        std::cerr << "hueloom-cli: unexpected failure\n";
        return hueloom::cli::kExitFailure;
    }
}
