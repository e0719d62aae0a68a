/*
 * Builds the message as, for example, "Invalid argument (levels): must be at least 2: 1.0".
 */
#include "common/errors.h"

#include "common/number_format.h"

namespace hueloom {

InvalidArgumentError::InvalidArgumentError(std::string name, double value, std::string message)
    : std::invalid_argument("Invalid argument (" + name + "): " + message + ": " + formatNumber(value)),
      name_(std::move(name)),
      value_(value),
      message_(std::move(message)) {}

}  // namespace hueloom
