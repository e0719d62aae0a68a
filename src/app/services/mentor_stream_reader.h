#pragma once
// Reads the mentor's answer as it arrives: a body of lines, of which only
// "data: " lines count, each holding one JSON object with "text" (the next
// piece), "done": true (the normal end) or "error" (a failure code that ends
// the answer). Bytes come in arbitrary pieces: a line, or a UTF-8 character,
// may be split across them. Lines are split on the line-feed byte, which
// never occurs inside a multi-byte UTF-8 character, and each whole line is
// checked to be UTF-8 before it is read: how the bytes were cut never changes
// what is read.
#include <QByteArray>
#include <QString>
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

    // Takes the next bytes of the body; the lines they complete are read in
    // order. False when a line is not UTF-8: the lines before it have been
    // read, the exchange has failed and nothing more is read.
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
    QByteArray _pending;
    bool _unreadable = false;
    bool _endedByError = false;
    bool _doneSignalled = false;
};

}  // namespace hueloom::app
