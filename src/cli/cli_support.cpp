/*
 * Splits the words after a subcommand into options, flags and positionals, and adds helpers that
 * parse numbers, split lists and print one JSON document. A command builds Arguments and reads
 * each option and flag it knows through option, requiredOption or flag. Each of these records the
 * name as consumed. The command then calls requireAllConsumed, so any name given on the command
 * line but never asked for is reported.
 */
#include "cli_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

namespace hueloom::cli {

Arguments::Arguments(std::vector<std::string> args, std::vector<std::string> flagNames) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Recognised wherever a new argument begins; a word taken as an option's value is never
        // checked here.
        if (arg == "--help" || arg == "-h") {
            help_ = true;
            continue;
        }
        // A bare "--" and any word not starting with "--", single-dash words other than -h
        // included, become positionals.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            positionals_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        // The "--name=value" form is always stored as an option, even when the name is also a flag
        // name.
        if (auto eq = name.find('='); eq != std::string::npos) {
            options_.emplace_back(name.substr(0, eq), name.substr(eq + 1));
            continue;
        }
        if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end()) {
            flags_.push_back(name);
            continue;
        }
        // Any other name takes the next word as its value, whatever it looks like, so "--steps
        // --tertiary" sets steps to "--tertiary". A value-taking option as the last word throws.
        if (i + 1 >= args.size()) throw CliError("option --" + name + " needs a value");
        options_.emplace_back(name, args[++i]);
    }
}

std::optional<std::string> Arguments::option(const std::string& name) {
    std::optional<std::string> value;
    for (const auto& [key, text] : options_) {
        if (key == name) {
            // Every stored pair is scanned, so a repeated option is rejected only when the command
            // reads it.
            if (value) throw CliError("option --" + name + " given more than once");
            value = text;
        }
    }
    // Recorded even when the option is absent, since only given names are checked by
    // requireAllConsumed.
    consumed_.push_back(name);
    return value;
}

std::string Arguments::requiredOption(const std::string& name) {
    auto value = option(name);
    if (!value) throw CliError("missing option --" + name);
    return *value;
}

bool Arguments::flag(const std::string& name) {
    consumed_.push_back(name);
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

void Arguments::requireAllConsumed() const {
    auto known = [&](const std::string& name) {
        return std::find(consumed_.begin(), consumed_.end(), name) != consumed_.end();
    };
    for (const auto& [key, text] : options_) {
        if (!known(key)) throw CliError("unknown option --" + key);
    }
    for (const auto& name : flags_) {
        if (!known(name)) throw CliError("unknown option --" + name);
    }
}

std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The leading "+" is skipped because from_chars accepts only "-". A lone "+" leaves an empty
    // range and is refused below.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // An out-of-range value sets ec and trailing text leaves ptr short of end, so "12a" and
    // "99999999999999999999" both give nothing.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

std::optional<double> parseReal(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars also parses "inf" and "nan", which the isfinite test refuses.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto next = text.find(separator, start);
        // Once no separator remains, next is npos and substr takes the rest of the text. "a,,b"
        // gives "a", "", "b", and an empty text gives one empty field.
        parts.push_back(text.substr(start, next - start));
        if (next == std::string::npos) break;
        start = next + 1;
    }
    return parts;
}

void printJson(const nlohmann::json& document) {
    // Indents by two spaces and writes non-ASCII characters as they are. Strict error handling
    // makes dump throw on invalid UTF-8 instead of printing it.
    std::cout << document.dump(2, ' ', false, nlohmann::json::error_handler_t::strict) << '\n';
    // Flushed so the whole document is on stdout before anything later is written or the process
    // exits.
    std::cout.flush();
}

void printOrderedJson(const nlohmann::ordered_json& document) {
    std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict) << '\n';
    std::cout.flush();
}

}  // namespace hueloom::cli
