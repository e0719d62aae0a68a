/*
 * Runs the binary at HUELOOM_CLI_PATH in a forked child and returns its exit status, both outputs
 * and its peak memory. The child reads standard input from /dev/null and writes to two temporary
 * files. Those files are rewound, read and removed before returning.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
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

CliResult runCli(const std::vector<std::string>& args, int runAs) {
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
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        // The group is changed first because after setuid drops root the process can no longer
        // change its group. Status 126 marks a failed switch.
        if (runAs >= 0 && (setgid(static_cast<gid_t>(runAs)) != 0 || setuid(static_cast<uid_t>(runAs)) != 0)) _exit(126);
        std::vector<char*> argv;
        std::string program = HUELOOM_CLI_PATH;
        argv.push_back(program.data());
        // execv takes non-const char*, so the arguments are copied into strings that stay alive
        // until execv.
        std::vector<std::string> copies = args;
        for (auto& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // This is reached only if execv failed.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    CliResult result;
    constexpr double kKiBPerMiB = 1024;
    result.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / kKiBPerMiB;
    // A child killed by a signal reports 128 plus the signal number; SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The child's duplicated descriptors share the parent's file offsets, which were left at the
    // end of the output, so each file is rewound before it is read.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = readAll(outFd);
    result.err = readAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outPath);
    unlink(errPath);
    return result;
}
