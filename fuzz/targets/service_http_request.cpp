// The web service's reading of a request as it comes off the connection:
// Beast's parser with the service's header and body limits, then the header
// values the service reads itself (bearer token, forwarded client, content
// type) and the body as every path reads it. Any bytes are refused or read.
// fuzz-links: hueloom_service_requests hueloom_service_http
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>

#include "fuzz_support.h"
#include "request_headers.h"
#include "service_config.h"
#include "service_requests.h"

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(hueloom::service::ServiceConfig::kDefaultMaxBodyBytes);
    parser.header_limit(hueloom::service::kMaxRequestHeaderBytes);
    boost::beast::error_code error;
    std::string_view rest = fuzz_support::asText(data, size);
    // Several requests may follow each other on one connection; the first is read.
    while (!rest.empty() && !parser.is_done()) {
        const std::size_t used = parser.put(boost::asio::buffer(rest.data(), rest.size()), error);
        if (error || used == 0) break;
        rest.remove_prefix(used);
    }
    // The connection closing ends a body that runs to the end of the stream,
    // as Beast's own read does: only once some of the message has come.
    if (!error && !parser.is_done() && rest.empty() && parser.got_some()) parser.put_eof(error);
    if (error || !parser.is_done()) return 0;

    const auto& request = parser.get();
    if (const auto token = hueloom::service::bearerToken(request[http::field::authorization]); token && token->empty()) {
        std::abort();
    }
    if (const auto client = hueloom::service::forwardedClient(request["X-Forwarded-For"])) {
        if (client->empty() || client->front() == ' ' || client->back() == ' ' || client->find(',') != std::string::npos) {
            std::abort();
        }
    }
    fuzz_support::readServiceBody(request.body());
    return 0;
}
