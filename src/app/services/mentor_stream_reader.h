#pragma once
// Reads the mentor's answer as it arrives: a body of lines, of which only
// "data: " lines count, each holding one JSON object with "text" (the next
// piece), "done": true (the normal end) or "error" (a failure code that ends
// the answer). Bytes come in arbitrary pieces: a line, or a UTF-8 character,
// may be split across them. Lines are split on the line-feed byte, which
// never occurs inside a multi-byte UTF-8 character.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <functional>

namespace hueloom::app {

struct MentorStreamSink {
    std::function<void(const QString& piece)> onData;
    std::function<void()> onDone;
    std::function<void(const QString& code)> onError;
};

class MentorStreamReader {
public:
    explicit MentorStreamReader(MentorStreamSink sink) : _sink(std::move(sink)) {}

    // Takes the next bytes of the body. False when the bytes are not UTF-8:
    // the exchange has failed and nothing more is read.
    bool feed(const QByteArray& bytes);
    // The body has ended: a last line without a line feed is read, and an
    // answer that never said "done" gets its one end here. False when the
    // body ended inside a UTF-8 character.
    bool finish();

    // An "error" line ended the answer; nothing after it is read.
    bool endedByError() const { return _endedByError; }
    bool doneSignalled() const { return _doneSignalled; }

private:
    void processLine(const QByteArray& line, const QString& logPrefix);

    MentorStreamSink _sink;
    QStringDecoder _validator{QStringDecoder::Utf8};
    QByteArray _pending;
    bool _endedByError = false;
    bool _doneSignalled = false;
};

}  // namespace hueloom::app
