#pragma once
// A plain blocking HTTP/1.1 client for the service's tests and benchmarks, on POSIX sockets, so the
// tests see exactly what goes over the wire: one request per connection
// (or several over one kept-alive connection), chunked bodies decoded, and
// the "data: " lines of a streamed answer.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hueloom::service::testing {

struct HttpAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
    // For the load tests: when the first "data: " line arrived after the request was sent.
    std::optional<std::chrono::steady_clock::duration> firstDataLine;
    nlohmann::json json() const { return nlohmann::json::parse(body); }
};

// The JSON objects of the body's "data: " lines, in order.
std::vector<nlohmann::json> dataObjects(const std::string& body);
// The "text" pieces joined.
std::string streamedText(const std::vector<nlohmann::json>& objects);

class HttpConnection {
public:
    explicit HttpConnection(std::uint16_t port);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Sends one request and reads its whole answer. Throws std::runtime_error
    // when the connection fails or closes early.
    HttpAnswer send(const std::string& method, const std::string& path, const std::string& body = {},
                    const std::map<std::string, std::string>& headers = {});
    // Raw bytes, for malformed requests.
    void sendRaw(const std::string& bytes);
    // Reads one answer (after sendRaw).
    HttpAnswer receive();
    // Whether the server has closed the connection (reads until EOF or error, within `wait`).
    bool closedByServer(std::chrono::milliseconds wait);

private:
    std::string readLine();
    void readExactly(std::size_t count, std::string& into);
    bool fill();

    int socket_ = -1;
    std::string buffer_;
    std::chrono::steady_clock::time_point sentAt_;
};

// One request on its own connection.
HttpAnswer httpRequest(std::uint16_t port, const std::string& method, const std::string& path,
                       const std::string& body = {}, const std::map<std::string, std::string>& headers = {});

std::map<std::string, std::string> bearer(const std::string& token);

}  // namespace hueloom::service::testing
