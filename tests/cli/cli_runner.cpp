#include "cli_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}
}  // namespace

const std::string& defaultCliDataFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/hueloom-cli-data-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(defaultCliDataFolder(), ignored);
        });
        return std::string(pattern);
    }();
    return folder;
}

CliResult runCli(const std::vector<std::string>& args, const Environment& environment) {
    return runCliWith(args, CliRunOptions{environment, {}, -1});
}

CliResult runCli(const std::vector<std::string>& args, const std::string& input) {
    return runCliWith(args, CliRunOptions{{}, input, -1});
}

CliResult runCli(const std::vector<std::string>& args, int runAs) {
    return runCliWith(args, CliRunOptions{{}, {}, runAs});
}

CliResult runCliWith(const std::vector<std::string>& args, const CliRunOptions& options) {
    const std::string dataFolder = defaultCliDataFolder();
    // Standard input comes from a file too, written before the program starts.
    char inPath[] = "/tmp/hueloom-cli-in-XXXXXX";
    const int inFd = mkstemp(inPath);
    if (inFd < 0) throw std::runtime_error("mkstemp failed");
    if (write(inFd, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size())) {
        throw std::runtime_error("writing the input failed");
    }
    lseek(inFd, 0, SEEK_SET);
    // stdout and stderr go to temporary files so a large output cannot deadlock a pipe.
    char outPath[] = "/tmp/hueloom-cli-out-XXXXXX";
    char errPath[] = "/tmp/hueloom-cli-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        dup2(inFd, 0);
        setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
        for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
        const int runAs = options.runAs;
        if (runAs >= 0 && (setgid(static_cast<gid_t>(runAs)) != 0 || setuid(static_cast<uid_t>(runAs)) != 0)) _exit(126);
        std::vector<char*> argv;
        std::string program = HUELOOM_CLI_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    CliResult result;
    constexpr double kKiBPerMiB = 1024;
    result.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / kKiBPerMiB;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = readAll(outFd);
    result.err = readAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outPath);
    unlink(errPath);
    close(inFd);
    unlink(inPath);
    return result;
}
