/*
 * Turns the argument list into a configuration plus positional words, and carries out the
 * `account` subcommands against the account store in the configured data folder. parseCommandLine
 * gathers the options first and applies them after the configuration is loaded. runAccountCommand
 * expects that result, reads any password from its input stream, writes results to `out` and
 * messages to `err`, and returns an exit code: 0 for success, 1 for a duplicate or missing
 * account, 2 for wrong usage or invalid input.
 */
#include "command_line.h"

#include <iostream>
#include <optional>

#include "accounts.h"
#include "service.h"

namespace hueloom::service {

const char* const kUsage =
    "usage: hueloom-service [--config FILE] [--listen ADDR:PORT] [--data-dir DIR] [--behind-proxy]\n"
    "       hueloom-service account add EMAIL      [--config FILE] [--data-dir DIR]  (password on standard input)\n"
    "       hueloom-service account remove EMAIL   [--config FILE] [--data-dir DIR]\n"
    "       hueloom-service account list           [--config FILE] [--data-dir DIR]\n"
    "\n"
    "Serves Hueloom's AI features: POST /recipe, POST /mentor, GET /version, GET /health,\n"
    "POST /auth/login, POST /auth/logout, DELETE /auth/account. Without a configuration file it\n"
    "listens on 127.0.0.1:8080 over plain HTTP and keeps its data in the per-user data folder.\n"
    "Plain HTTP is refused on a non-loopback address unless --behind-proxy says a reverse proxy\n"
    "terminates TLS. SIGTERM stops it cleanly.\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::optional<std::string> configFile, listen, dataDir;
    bool behindProxy = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        // Takes the argument after the option and moves i past it. An option given last with no
        // value is a ConfigError.
        auto value = [&](const char* option) {
            if (i + 1 >= arguments.size()) throw ConfigError(std::string(option) + " needs a value");
            return arguments[++i];
        };
        if (argument == "--config") {
            configFile = value("--config");
        } else if (argument == "--listen") {
            listen = value("--listen");
        } else if (argument == "--data-dir") {
            dataDir = value("--data-dir");
        } else if (argument == "--behind-proxy") {
            behindProxy = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument.starts_with("--")) {
            throw ConfigError("unknown option " + argument);
        } else {
            line.positionals.push_back(argument);
        }
    }
    // The configuration is loaded after the loop, so --listen, --data-dir and --behind-proxy
    // override the file whatever their order.
    line.config = configFile ? loadConfig(*configFile) : defaultConfig();
    if (listen) applyListenOverride(line.config, *listen);
    if (dataDir) line.config.dataDir = *dataDir;
    if (behindProxy) line.config.behindProxy = true;
    return line;
}

int runAccountCommand(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto& words = line.positionals;
    // words[0] is the subcommand's own word. What is checked here is that an action follows it.
    if (words.size() < 2) {
        err << kUsage;
        return 2;
    }
    const auto store = openAccountStore(line.config.dataDir);
    Accounts accounts(*store);
    const auto& action = words[1];
    // Each account is printed as "email<TAB>id". Extra words after "list" fall through to the
    // usage text.
    if (action == "list" && words.size() == 2) {
        for (const auto& account : store->listAccounts()) out << account.email << "\t" << account.id << "\n";
        return 0;
    }
    if (action == "add" && words.size() == 3) {
        std::string password;
        if (!std::getline(in, password)) {
            err << "hueloom-service: give the password on standard input\n";
            return 2;
        }
        // Only the first line of input is the password, and a trailing '\r' from a Windows line
        // ending is removed.
        if (!password.empty() && password.back() == '\r') password.pop_back();
        try {
            const auto account = accounts.addAccount(words[2], password);
            out << "added " << account.email << "\t" << account.id << "\n";
            return 0;
        } catch (const AccountExistsError& error) {
            err << "hueloom-service: " << error.what() << "\n";
            return 1;
        } catch (const std::invalid_argument& error) {
            err << "hueloom-service: " << error.what() << "\n";
            return 2;
        }
    }
    if (action == "remove" && words.size() == 3) {
        const auto account = store->findByEmail(words[2]);
        // An unknown address and a failed removal give the same message and exit code 1.
        if (!account || !store->removeAccount(account->id)) {
            err << "hueloom-service: no account for " << words[2] << "\n";
            return 1;
        }
        out << "removed " << account->email << "\n";
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace hueloom::service
