#pragma once
// The two kinds of failure the core reports by exception; boundaries that the
// product treats as "absent" or "skipped" catch them and turn them into values.
#include <stdexcept>
#include <string>

namespace hueloom {

// A value outside what an operation accepts; names the argument and keeps the value.
class InvalidArgumentError : public std::invalid_argument {
public:
    InvalidArgumentError(std::string name, double value, std::string message);
    const std::string& name() const noexcept { return name_; }
    double value() const noexcept { return value_; }
    const std::string& message() const noexcept { return message_; }

private:
    std::string name_;
    double value_;
    std::string message_;
};

// Text or a document that does not have the expected form.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace hueloom
