#include "platform/version_info.h"

#include <stdexcept>

namespace hueloom::app {

QString VersionInfo::version() const {
    if (version_.isEmpty()) throw std::runtime_error("the application has no version information");
    return version_;
}

}  // namespace hueloom::app
