/*
 * Reads colours from an option value or from a list with one colour per line. Both go through the
 * same text check, so the single colour and the list accept the same forms. readPickedColors
 * chooses between the two from --color and --colors. Every rejection is a CliError that quotes the
 * offending text.
 */
#include "color_list.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace hueloom::cli {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isColorText(const std::string& text) {
    // "#12ab3F" and "12ab3F" pass; "#fff" and any eight-digit value fail on length.
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    return digits.size() == 6 && std::all_of(digits.begin(), digits.end(), isHexDigit);
}

std::string trimmed(const std::string& line) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto begin = std::find_if_not(line.begin(), line.end(), isSpace);
    // The reverse search stops at begin, so an all-space line yields an empty string without the
    // two ends crossing.
    auto end = std::find_if_not(line.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    return {begin, end};
}

// "#" then a space (or nothing after it, once trimmed): a colour has no space.
bool isComment(const std::string& text) {
    // A "#" followed directly by a non-space is not a comment, so "#abc" reaches the colour check
    // and is reported as a bad line.
    return text == "#" || text.rfind("# ", 0) == 0 || text.rfind("#\t", 0) == 0;
}

std::vector<palette_mixer::RgbColor> readLines(std::istream& in, const std::string& source) {
    std::vector<palette_mixer::RgbColor> colors;
    std::string line;
    // The count includes blank and comment lines, so an error names the line number as it appears
    // in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || isComment(text)) continue;
        if (!isColorText(text)) {
            throw CliError(source + " line " + std::to_string(number) + ": \"" + text + "\" is not a #RRGGBB colour");
        }
        colors.push_back(palette_mixer::RgbColor::fromHex(text));
    }
    // bad() signals a read failure rather than end of file, and it exits with the failure code. An
    // empty result is reported as bad input instead.
    if (in.bad()) throw CliError("cannot read " + source, kExitFailure);
    if (colors.empty()) throw CliError(source + " holds no colour");
    return colors;
}

}  // namespace

palette_mixer::RgbColor parseHexColor(const std::string& text, const std::string& option) {
    if (!isColorText(text)) throw CliError(option + " must be #RRGGBB or RRGGBB, got \"" + text + "\"");
    return palette_mixer::RgbColor::fromHex(text);
}

std::vector<palette_mixer::RgbColor> readColorList(const std::string& path) {
    if (path == "-") return readLines(std::cin, "standard input");
    std::ifstream file(path);
    if (!file) throw CliError("cannot open colour list \"" + path + "\"");
    return readLines(file, "\"" + path + "\"");
}

PickedColors readPickedColors(Arguments& arguments) {
    const auto one = arguments.option("color");
    const auto list = arguments.option("colors");
    if (one.has_value() == list.has_value()) throw CliError("give exactly one of --color and --colors");
    // The single colour comes back as a one-element list with many false, so callers can handle
    // both forms the same way.
    if (one) return {{parseHexColor(*one)}, false};
    return {readColorList(*list), true};
}

}  // namespace hueloom::cli
