#pragma once
// Image libraries that print their own warnings and errors on standard error
// (libtiff, used by Qt's TIFF plugin) are sent through Qt's message handler
// instead, as warnings of the category "hueloom.decoder": the application's
// debug log gets them as plain lines, and the command-line tool, whose
// standard error is one error line, drops them. The failure itself is still
// reported by the decoder that met it.
namespace hueloom::imageio {

// Installs the routing once; safe to call before every decode.
void routeDecoderMessages();

}  // namespace hueloom::imageio
