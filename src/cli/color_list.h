#pragma once
// Colours given on the command line: one `#RRGGBB` (or `RRGGBB`) in an
// option, or a list of them, one a line, in a file or on standard input.
#include <string>
#include <vector>

#include "cli_support.h"
#include "palette_mixer/color_records.h"

namespace hueloom::cli {

// CliError naming `option` when the text is not six hexadecimal digits
// after an optional "#".
palette_mixer::RgbColor parseHexColor(const std::string& text, const std::string& option = "--color");

// The colours of a list, in order: blank lines and lines starting with "# "
// are skipped, surrounding spaces (and a Windows line end) are ignored.
// `path` "-" reads standard input. CliError with the line number for the
// first bad line, or when the file cannot be read, or when it holds no colour.
std::vector<palette_mixer::RgbColor> readColorList(const std::string& path);

// The one colour of --color or the list of --colors (exactly one of them),
// and whether the answer is a list.
struct PickedColors {
    std::vector<palette_mixer::RgbColor> colors;
    bool many = false;
};
PickedColors readPickedColors(Arguments& arguments);

}  // namespace hueloom::cli
