/*
 * Turns a JSON configuration file into a ServiceConfig and checks the result before the service
 * starts. loadConfig reads the whole file and refuses any top-level key it does not know. It then
 * starts from defaultConfig and overwrites only the keys that are present, resolving relative
 * paths against the file's own folder. readValue and readSeconds turn a wrong type or a
 * non-positive duration into a ConfigError naming the file and the key. The listen string goes
 * through applyListenOverride, which can also be called on its own, and checkConfig stands apart
 * from loading, inspecting whichever configuration it is handed.
 */
#include "service_config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <boost/asio/ip/address.hpp>
#include <nlohmann/json.hpp>

namespace hueloom::service {

namespace {

using nlohmann::json;

// Reads in binary mode, so the bytes reach the JSON parser unchanged. A missing or unreadable file
// becomes a ConfigError rather than an empty document.
std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError("cannot read the configuration file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks each key of this one object against the allowed set and throws on the first stranger;
// nested objects are not walked, which is why the chatModel section gets its own call with where
// extended by " chatModel".
void refuseUnknownKeys(const json& object, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!known.contains(key)) throw ConfigError(where + ": unknown key \"" + key + "\"");
    }
}

// Returns fallback only when the key is absent; a present key is converted to T. A value of the
// wrong kind (a string where a bool is wanted) is rethrown as a ConfigError naming the key. An
// explicit null counts as present, so for string, number and bool T it is reported as the wrong
// type rather than falling back.
template <typename T>
T readValue(const json& object, const char* key, T fallback, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    try {
        return found->template get<T>();
    } catch (const json::exception&) {
        throw ConfigError(where + ": \"" + key + "\" has the wrong type");
    }
}

// Durations are written in seconds, possibly fractional; the fallback is converted to seconds
// first so a missing key keeps its default. For example 2.5 gives 2500 ms, and 0.0015 gives 1 ms
// because the cast truncates.
std::chrono::milliseconds readSeconds(const json& object, const char* key, std::chrono::milliseconds fallback,
                                      const std::string& where) {
    const double seconds = readValue<double>(object, key, fallback.count() / 1000.0, where);
    // Refuses zero and negatives; the negated comparison also refuses a NaN, which fails every
    // comparison.
    if (!(seconds > 0)) throw ConfigError(where + ": \"" + key + "\" must be a positive number of seconds");
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// Requires a non-empty url and model, resolves keyFile against the configuration's folder only
// when one is given, and leaves acceptsImages false unless the file sets it.
ChatModelConfig readChatModel(const json& object, const std::filesystem::path& base, const std::string& where) {
    if (!object.is_object()) throw ConfigError(where + ": \"chatModel\" must be an object");
    refuseUnknownKeys(object, {"url", "model", "keyFile", "acceptsImages"}, where + " chatModel");
    ChatModelConfig model;
    model.url = readValue<std::string>(object, "url", "", where);
    model.model = readValue<std::string>(object, "model", "", where);
    if (model.url.empty() || model.model.empty()) throw ConfigError(where + ": \"chatModel\" needs \"url\" and \"model\"");
    const auto keyFile = readValue<std::string>(object, "keyFile", "", where);
    // A missing or empty keyFile leaves the path empty instead of turning into the configuration
    // folder itself.
    if (!keyFile.empty()) model.keyFile = base / keyFile;
    model.acceptsImages = readValue<bool>(object, "acceptsImages", false, where);
    return model;
}

}  // namespace

// Checked in order: XDG_DATA_HOME only when it is an absolute path starting with '/', then
// $HOME/.local/share, then a folder under the working directory. For example,
// XDG_DATA_HOME=relative/dir is ignored, and HOME=/home/u gives
// /home/u/.local/share/hueloom-service.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "hueloom-service";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local/share/hueloom-service";
    }
    return std::filesystem::current_path() / "hueloom-service-data";
}

ServiceConfig defaultConfig() {
    ServiceConfig config;
    config.dataDir = defaultDataDir();
    return config;
}

ServiceConfig loadConfig(const std::filesystem::path& file) {
    const std::string where = file.string();
    // Parsing without exceptions yields a discarded value on malformed JSON. That case and a
    // top-level array or scalar are both reported as one "not a JSON object" error.
    json document = json::parse(readWholeFile(file), nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw ConfigError(where + ": not a JSON object");
    refuseUnknownKeys(document,
                      {"listen", "behindProxy", "tlsCertificate", "tlsKey", "dataDir", "version", "downloadUrl",
                       "chatModel", "maxBodyBytes", "headerTimeoutSeconds", "bodyTimeoutSeconds",
                       "idleTimeoutSeconds", "workerThreads"},
                      where);
    // Relative paths in the file are taken from the file's own folder, so the
    // configuration means the same whatever the working directory.
    const auto base = file.parent_path().empty() ? std::filesystem::current_path() : file.parent_path();
    auto config = defaultConfig();
    // Applied only when the key is present, since the empty fallback would fail the ADDRESS:PORT
    // check.
    if (document.contains("listen")) applyListenOverride(config, readValue<std::string>(document, "listen", "", where));
    config.behindProxy = readValue<bool>(document, "behindProxy", config.behindProxy, where);
    // An empty path string keeps the default instead of resolving to the configuration folder. The
    // same holds for tlsKey and dataDir below.
    if (const auto cert = readValue<std::string>(document, "tlsCertificate", "", where); !cert.empty()) {
        config.tlsCertificate = base / cert;
    }
    if (const auto key = readValue<std::string>(document, "tlsKey", "", where); !key.empty()) config.tlsKey = base / key;
    if (const auto dir = readValue<std::string>(document, "dataDir", "", where); !dir.empty()) config.dataDir = base / dir;
    config.version = readValue<std::string>(document, "version", config.version, where);
    config.downloadUrl = readValue<std::string>(document, "downloadUrl", config.downloadUrl, where);
    // A chatModel of null is treated like a missing one: no chat model is configured.
    if (document.contains("chatModel") && !document["chatModel"].is_null()) {
        config.chatModel = readChatModel(document["chatModel"], base, where);
    }
    config.maxBodyBytes = readValue<std::size_t>(document, "maxBodyBytes", config.maxBodyBytes, where);
    config.headerTimeout = readSeconds(document, "headerTimeoutSeconds", config.headerTimeout, where);
    config.bodyTimeout = readSeconds(document, "bodyTimeoutSeconds", config.bodyTimeout, where);
    config.idleTimeout = readSeconds(document, "idleTimeoutSeconds", config.idleTimeout, where);
    config.workerThreads = readValue<int>(document, "workerThreads", config.workerThreads, where);
    // Zero stays allowed; it means one thread per hardware thread.
    if (config.workerThreads < 0) throw ConfigError(where + ": \"workerThreads\" must not be negative");
    return config;
}

void applyListenOverride(ServiceConfig& config, std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        throw ConfigError("listen address \"" + std::string(text) + "\" is not ADDRESS:PORT");
    }
    std::string address(text.substr(0, colon));
    // Strips the brackets around an IPv6 address, since make_address takes the bare address.
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') address = address.substr(1, address.size() - 2);
    const auto portText = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars must consume the whole port text, so "80x" and "+80" fail. The value is read as
    // unsigned and range-checked before it is narrowed to 16 bits.
    if (error != std::errc() || end != portText.data() + portText.size() || port > 65535) {
        throw ConfigError("listen port in \"" + std::string(text) + "\" is not a number from 0 to 65535");
    }
    boost::system::error_code parseError;
    // Parsed only to validate it; the stored form is the text as given, brackets removed.
    boost::asio::ip::make_address(address, parseError);
    if (parseError) throw ConfigError("listen address \"" + address + "\" is not an IP address");
    config.listenAddress = address;
    config.port = static_cast<std::uint16_t>(port);
}

// Anything that does not parse as an IP address, such as a host name, counts as not loopback.
bool isLoopbackAddress(std::string_view address) {
    boost::system::error_code error;
    const auto parsed = boost::asio::ip::make_address(std::string(address), error);
    return !error && parsed.is_loopback();
}

// Rules in order: the certificate and key come together or not at all; plain HTTP needs a proxy or
// a loopback address; and the body limit must be positive.
void checkConfig(const ServiceConfig& config) {
    if (config.tlsCertificate.empty() != config.tlsKey.empty()) {
        throw ConfigError("TLS needs both \"tlsCertificate\" and \"tlsKey\"");
    }
    if (!config.usesTls() && !config.behindProxy && !isLoopbackAddress(config.listenAddress)) {
        throw ConfigError("plain HTTP on " + config.listenAddress +
                          " would send passwords and tokens in the clear: give a TLS certificate and key, listen on a "
                          "loopback address, or start with --behind-proxy when a reverse proxy terminates TLS");
    }
    if (config.maxBodyBytes == 0) throw ConfigError("\"maxBodyBytes\" must be positive");
}

}  // namespace hueloom::service
