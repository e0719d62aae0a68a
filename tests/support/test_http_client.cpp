/*
 * A blocking HTTP/1.1 client for tests on a loopback TCP socket. send builds the request text and
 * writes it through sendRaw, then receive parses the answer. receive reads lines and bodies from
 * buffer_, which fill tops up from recv. Bytes left over after one answer stay in buffer_, so
 * several answers on one kept-alive connection parse in order. dataObjects and streamedText take
 * apart bodies made of "data: " lines.
 */
#include "test_http_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace hueloom::service::testing {

namespace {

std::string lowered(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<nlohmann::json> dataObjects(const std::string& body) {
    std::vector<nlohmann::json> objects;
    std::size_t start = 0;
    while (start < body.size()) {
        auto end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const auto line = body.substr(start, end - start);
        // Lines without the "data: " prefix, such as blank separators, are skipped; a data line
        // that is not valid JSON makes parse throw.
        if (line.starts_with("data: ")) objects.push_back(nlohmann::json::parse(line.substr(6)));
        start = end + 1;
    }
    return objects;
}

std::string streamedText(const std::vector<nlohmann::json>& objects) {
    std::string text;
    for (const auto& object : objects) {
        // Objects without a "text" field add nothing.
        if (object.contains("text")) text += object["text"].get<std::string>();
    }
    return text;
}

HttpConnection::HttpConnection(std::uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        throw std::runtime_error("connect to 127.0.0.1:" + std::to_string(port) + " failed");
    }
    // TCP_NODELAY sends small requests at once, so firstDataLine timings aren't delayed by
    // batching.
    int one = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A service that stops answering fails the test instead of hanging it.
    timeval patience{60, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
}

HttpConnection::~HttpConnection() {
    if (socket_ >= 0) ::close(socket_);
}

void HttpConnection::sendRaw(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process.
        const auto n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed after " + std::to_string(sent) + " bytes");
        sent += static_cast<std::size_t>(n);
    }
    // Stamped after the last byte; receive measures firstDataLine from here.
    sentAt_ = std::chrono::steady_clock::now();
}

bool HttpConnection::fill() {
    char chunk[16384];
    const auto n = ::recv(socket_, chunk, sizeof chunk, 0);
    // Zero means the peer closed the connection; a negative result includes the 60-second
    // SO_RCVTIMEO timeout. Both cases return false.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::string HttpConnection::readLine() {
    for (;;) {
        const auto end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            auto line = buffer_.substr(0, end);
            // Removes the line together with its CRLF; later bytes stay for the next read.
            buffer_.erase(0, end + 2);
            return line;
        }
        if (!fill()) throw std::runtime_error("connection closed inside a line");
    }
}

void HttpConnection::readExactly(std::size_t count, std::string& into) {
    while (buffer_.size() < count) {
        if (!fill()) throw std::runtime_error("connection closed inside a body");
    }
    into.append(buffer_, 0, count);
    buffer_.erase(0, count);
}

HttpAnswer HttpConnection::receive() {
    HttpAnswer answer;
    std::string status = readLine();
    // A 100 Continue answer and its header block are skipped; the real status line follows.
    while (status.starts_with("HTTP/1.1 100")) {  // an interim answer
        while (!readLine().empty()) {
        }
        status = readLine();
    }
    if (status.size() < 12) throw std::runtime_error("bad status line: " + status);
    // In "HTTP/1.1 404 Not Found" the code starts at offset 9, so this gives 404; the size check
    // above makes sure all three digits are there.
    answer.status = std::stoi(status.substr(9, 3));
    for (auto line = readLine(); !line.empty(); line = readLine()) {
        const auto colon = line.find(':');
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        answer.headers[lowered(line.substr(0, colon))] = value;
    }
    if (answer.headers["transfer-encoding"] == "chunked") {
        for (;;) {
            // The size line is hex: "1a" gives 26 bytes. stoul stops at a ';' extension.
            const auto size = std::stoul(readLine(), nullptr, 16);
            if (size == 0) {
                // Reads the blank line that closes the body when there are no trailers.
                readLine();
                break;
            }
            std::string chunk;
            readExactly(size, chunk);
            // Recorded only once, at the first chunk that contains "data: ".
            if (!answer.firstDataLine && chunk.find("data: ") != std::string::npos) {
                answer.firstDataLine = std::chrono::steady_clock::now() - sentAt_;
            }
            answer.body += chunk;
            // Consumes the CRLF that follows each chunk's data.
            readLine();
        }
    } else if (answer.headers.contains("content-length")) {
        readExactly(std::stoul(answer.headers["content-length"]), answer.body);
    }
    return answer;
}

HttpAnswer HttpConnection::send(const std::string& method, const std::string& path, const std::string& body,
                                const std::map<std::string, std::string>& headers) {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    // Any POST gets a length even with an empty body ("Content-Length: 0"). The Content-Type
    // default is skipped only when the caller's key is exactly "Content-Type".
    if (!body.empty() || method == "POST") {
        if (!headers.contains("Content-Type")) request += "Content-Type: application/json\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    sendRaw(request);
    return receive();
}

// Received data is thrown away and the wait goes on. EOF or a read error returns true; running out
// of time or a failed poll returns false.
bool HttpConnection::closedByServer(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{socket_, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return false;
        char scrap[4096];
        const auto n = ::recv(socket_, scrap, sizeof scrap, 0);
        if (n <= 0) return true;
    }
}

HttpAnswer httpRequest(std::uint16_t port, const std::string& method, const std::string& path, const std::string& body,
                       const std::map<std::string, std::string>& headers) {
    // The connection closes when this returns, after the whole answer has been read.
    HttpConnection connection(port);
    return connection.send(method, path, body, headers);
}

std::map<std::string, std::string> bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

}  // namespace hueloom::service::testing
