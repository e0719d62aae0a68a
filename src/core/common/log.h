#pragma once
// The debug log: one plain line per event, beginning with the component or
// operation ("GenerationCache: ..."). Writes to standard error unless the
// application installs its own sink. Never pass secrets here.
#include <functional>
#include <string_view>

namespace hueloom::log {

using Sink = std::function<void(std::string_view line)>;

// Replaces the destination of every later line; an empty sink restores stderr.
void setSink(Sink sink);
void write(std::string_view line);

}  // namespace hueloom::log
