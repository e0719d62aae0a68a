#pragma once
// What hueloom-service is told at start: where to listen, how (TLS or plain
// HTTP), where its data lives, what GET /version announces and which chat
// model, if any, answers the mentor. Read from a JSON file; the command line's
// --listen and --data-dir override the file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace hueloom::service {

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChatModelConfig {
    std::string url;      // base of an OpenAI-compatible API, e.g. "http://127.0.0.1:8081/v1"
    std::string model;    // the "model" field sent with every request
    std::filesystem::path keyFile;  // optional: a file whose first line is the API key
    bool acceptsImages = false;     // whether a critique may send the picture as an image input
};

struct ServiceConfig {
    static constexpr std::uint16_t kDefaultPort = 8080;
    // A critique carries a picture of a few MiB in base64; anything beyond this is refused.
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u * 1024u * 1024u;

    std::string listenAddress = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    bool behindProxy = false;  // a reverse proxy terminates TLS; plain HTTP on any address
    std::filesystem::path tlsCertificate;  // PEM chain; with tlsKey, the listener speaks HTTPS
    std::filesystem::path tlsKey;
    std::filesystem::path dataDir;

    std::string version = "0.1.0";                        // GET /version and /health
    std::string downloadUrl = "https://hueloom.app/download";  // GET /version "url"

    std::optional<ChatModelConfig> chatModel;

    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // The whole request head must arrive within this time, the body within
    // the next; a client dribbling bytes is cut off when its time is up.
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{60'000};
    // How long a kept-alive connection may sit idle between requests.
    std::chrono::milliseconds idleTimeout{30'000};
    int workerThreads = 0;  // 0: one per hardware thread

    bool usesTls() const { return !tlsCertificate.empty() || !tlsKey.empty(); }
};

// The per-user data folder: $XDG_DATA_HOME/hueloom-service, else
// ~/.local/share/hueloom-service.
std::filesystem::path defaultDataDir();

// Defaults for every key the file leaves out (the data folder included).
ServiceConfig defaultConfig();

// Reads a configuration file (JSON, keys as in the example
// configuration). Unknown keys are refused so a misspelt one is not silently
// ignored. Throws ConfigError naming the file and the problem.
ServiceConfig loadConfig(const std::filesystem::path& file);

// "ADDR:PORT" (IPv6 as "[::1]:8080") into the configuration; ConfigError when malformed.
void applyListenOverride(ServiceConfig& config, std::string_view addressAndPort);

// Refuses what must not run: plain HTTP on a non-loopback address without
// --behind-proxy, half a TLS pair. Throws ConfigError.
void checkConfig(const ServiceConfig& config);

bool isLoopbackAddress(std::string_view address);

}  // namespace hueloom::service
