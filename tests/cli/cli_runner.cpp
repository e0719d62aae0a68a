#include "cli_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

CliResult runCli(const std::vector<std::string>& args) { return runCli(args, std::string()); }

CliResult runCli(const std::vector<std::string>& args, const std::string& input) {
    // Standard input comes from a file too, written before the program starts.
    char inPath[] = "/tmp/hueloom-cli-in-XXXXXX";
    const int inFd = mkstemp(inPath);
    if (inFd < 0) throw std::runtime_error("mkstemp failed");
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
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
    waitpid(pid, &status, 0);
    CliResult result;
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
