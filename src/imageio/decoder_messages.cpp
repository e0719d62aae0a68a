/*
 * Points libtiff's warning and error callbacks at one function, which formats the message into a
 * fixed buffer and logs it as a Qt warning of its own category, tagged with the module name or
 * with libtiff when there is none.
 */
#include "decoder_messages.h"

#include <tiffio.h>

#include <QLoggingCategory>
#include <QString>

#include <cstdarg>
#include <cstdio>

namespace hueloom::imageio {

namespace {

Q_LOGGING_CATEGORY(decoderMessages, "hueloom.decoder")

constexpr std::size_t kMessageBytes = 512;

void forward(const char* module, const char* format, va_list arguments) {
    char text[kMessageBytes];
    // Messages longer than the buffer are cut to 511 characters.
    std::vsnprintf(text, sizeof text, format, arguments);
    qCWarning(decoderMessages).noquote() << "Image decoder:" << (module ? module : "libtiff") << text;
}

void tiffMessage(const char* module, const char* format, va_list arguments) { forward(module, format, arguments); }

}  // namespace

void routeDecoderMessages() {
    static const bool installed = [] {
        TIFFSetWarningHandler(tiffMessage);
        TIFFSetErrorHandler(tiffMessage);
        return true;
    }();
    (void)installed;
}

}  // namespace hueloom::imageio
