#pragma once
// Shared plumbing of hueloom-cli: argument reading, errors with exit codes,
// and printing exactly one JSON document.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hueloom::cli {

inline constexpr int kExitBadInput = 2;
inline constexpr int kExitFailure = 1;

// Ends the command: its message goes to stderr as one line, nothing to stdout.
class CliError : public std::runtime_error {
public:
    CliError(std::string message, int exitCode = kExitBadInput)
        : std::runtime_error(std::move(message)), exitCode_(exitCode) {}
    int exitCode() const noexcept { return exitCode_; }

private:
    int exitCode_;
};

// The arguments after the subcommand: "--name value", "--name=value", flags
// and positionals. Every option must be consumed, so a misspelt one is an error.
class Arguments {
public:
    Arguments(std::vector<std::string> args, std::vector<std::string> flagNames);

    bool helpRequested() const { return help_; }
    std::optional<std::string> option(const std::string& name);
    std::string requiredOption(const std::string& name);
    bool flag(const std::string& name);
    const std::vector<std::string>& positionals() const { return positionals_; }
    // Throws CliError for any option that no one asked for.
    void requireAllConsumed() const;

private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> flags_;
    std::vector<std::string> positionals_;
    std::vector<std::string> consumed_;
    bool help_ = false;
};

// Parses a base-10 integer, the whole text; nothing on any other text.
std::optional<long long> parseInteger(const std::string& text);
// Parses a finite real, the whole text; nothing on any other text.
std::optional<double> parseReal(const std::string& text);
// Splits on a separator, keeping empty fields.
std::vector<std::string> split(const std::string& text, char separator);

// Writes the document to stdout (pretty, UTF-8) followed by a newline.
void printJson(const nlohmann::json& document);
// The same for a document whose keys keep the order they were written in.
void printOrderedJson(const nlohmann::ordered_json& document);

}  // namespace hueloom::cli
