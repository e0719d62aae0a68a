#include "commands.h"

namespace hueloom::cli {

const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        {"convert", "convert an sRGB colour with both colour families", kConvertUsage, runConvert},
        {"image", "a picture's loaded size, or the colour a pick reads", kImageUsage, runImage},
        {"filter", "run a filter on a picture and write a PNG", kFilterUsage, runFilter},
    };
    return list;
}

}  // namespace hueloom::cli
