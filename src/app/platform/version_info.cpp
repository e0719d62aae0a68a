/*
 * Returns the version given at construction, throwing rather than returning an empty one.
 */
#include "platform/version_info.h"

#include <stdexcept>

namespace hueloom::app {

QString VersionInfo::version() const {
    if (_version.isEmpty()) throw std::runtime_error("the application has no version information");
    return _version;
}

}  // namespace hueloom::app
