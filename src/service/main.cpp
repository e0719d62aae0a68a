// hueloom-service: serves, or manages accounts (see command_line.h).
#include <iostream>

#include "command_line.h"
#include "service.h"

int main(int argc, char** argv) {
    using namespace hueloom::service;
    try {
        // argv[0], the program name, is skipped.
        const auto line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (line.help) {
            std::cout << kUsage;
            return 0;
        }
        if (!line.positionals.empty()) {
            // The "account" command works on the standard streams and returns its own exit code.
            if (line.positionals.front() == "account") return runAccountCommand(line, std::cin, std::cout, std::cerr);
            std::cerr << "hueloom-service: unknown command " << line.positionals.front() << "\n" << kUsage;
            return 2;
        }
        // Without a command, the service runs until it stops, handling signals itself.
        Service service(line.config);
        service.run(/*handleSignals=*/true);
        return 0;
    } catch (const ConfigError& error) {
        std::cerr << "hueloom-service: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "hueloom-service: " << error.what() << "\n";
        return 1;
    }
}
