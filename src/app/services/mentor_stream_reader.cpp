#include "services/mentor_stream_reader.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/app_log.h"

namespace hueloom::app {

namespace {
const QByteArray kDataPrefix = QByteArrayLiteral("data: ");
const QString kLineError = QStringLiteral("Mentor SSE parse error: ");
const QString kFinalBufferError = QStringLiteral("Mentor SSE final buffer parse error: ");

// A whole line, decoded on its own: a character cut at its end is an error here.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The value under `key` as text; a value of another type is the line's error.
std::optional<QString> textOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not text");
    return QString::fromStdString(it->get<std::string>());
}
}  // namespace

bool MentorStreamReader::feed(const QByteArray& bytes) {
    if (_unreadable) return false;
    if (_endedByError) return true;
    _pending.append(bytes);
    qsizetype start = 0;
    for (qsizetype end = _pending.indexOf('\n'); end >= 0; end = _pending.indexOf('\n', start)) {
        const QByteArray line = _pending.sliced(start, end - start);
        // Each whole line is checked on its own, in order, so however the
        // bytes were cut into reads the lines before a malformed one are
        // read, and an error line ends the answer before what follows it.
        if (!strictUtf8(line)) {
            _unreadable = true;
            _pending.clear();
            return false;
        }
        processLine(line, kLineError);
        start = end + 1;
        if (_endedByError) break;
    }
    _pending.remove(0, start);
    if (_endedByError) _pending.clear();
    return true;
}

bool MentorStreamReader::finish() {
    if (_unreadable) return false;
    if (_endedByError) return true;
    if (!_pending.isEmpty()) {
        if (!strictUtf8(_pending)) {
            _unreadable = true;
            return false;
        }
        if (_pending.startsWith(kDataPrefix)) processLine(_pending, kFinalBufferError);
        _pending.clear();
    }
    if (!_endedByError && !_doneSignalled) {
        _doneSignalled = true;
        _sink.onDone();
    }
    return true;
}

void MentorStreamReader::processLine(const QByteArray& line, const QString& logPrefix) {
    if (!line.startsWith(kDataPrefix)) return;
    const QByteArray payload = line.sliced(kDataPrefix.size());
    if (payload.isEmpty()) return;
    std::optional<QString> error;
    std::optional<QString> text;
    bool done = false;
    try {
        const nlohmann::json object = nlohmann::json::parse(payload.constData(), payload.constData() + payload.size());
        if (!object.is_object()) throw std::invalid_argument("the payload is not a JSON object");
        error = textOf(object, "error");
        text = textOf(object, "text");
        const auto doneIt = object.find("done");
        if (doneIt != object.end()) {
            if (!doneIt->is_boolean()) throw std::invalid_argument("\"done\" is not true or false");
            done = doneIt->get<bool>();
        }
    } catch (const std::exception& problem) {
        appLog(logPrefix + QString::fromUtf8(problem.what()));
        return;
    }
    if (error) {
        _endedByError = true;
        _sink.onError(*error);
        return;
    }
    if (text) _sink.onData(*text);
    if (done) {
        _doneSignalled = true;
        _sink.onDone();
    }
}

}  // namespace hueloom::app
