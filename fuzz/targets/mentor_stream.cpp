// The mentor's answer stream ("data: " lines): whatever the bytes and however
// they are cut into pieces on arrival, the reader gives the same pieces, end
// and error as when the body arrives whole, and agrees on whether (and
// where) the body was unreadable. The input's first byte says how many cut
// points follow (at most seven), each byte the distance to the next cut; the
// rest is the body.
// fuzz-links: hueloom_fuzz_app_services
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "services/mentor_stream_reader.h"

namespace {

// What the reader told its sink, in order, and whether the body was readable.
struct Transcript {
    std::vector<QString> events;
    bool readable = true;
    bool operator==(const Transcript&) const = default;
};

Transcript readInPieces(const QByteArray& body, const std::vector<qsizetype>& cuts) {
    Transcript transcript;
    hueloom::app::MentorStreamReader reader(hueloom::app::MentorStreamSink{
        [&transcript](const QString& piece) { transcript.events.push_back(QStringLiteral("data:") + piece); },
        [&transcript] { transcript.events.push_back(QStringLiteral("done")); },
        [&transcript](const QString& code) { transcript.events.push_back(QStringLiteral("error:") + code); }});
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        if (!reader.feed(body.sliced(start, cut - start))) {
            transcript.readable = false;
            return transcript;
        }
        start = cut;
    }
    if (!reader.feed(body.sliced(start)) || !reader.finish()) transcript.readable = false;
    return transcript;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t cutCount = std::min<std::size_t>(data[0] % 8, size - 1);
    const QByteArray body(reinterpret_cast<const char*>(data + 1 + cutCount),
                          static_cast<qsizetype>(size - 1 - cutCount));
    std::vector<qsizetype> cuts;
    qsizetype at = 0;
    for (std::size_t i = 0; i < cutCount; ++i) {
        at = std::min<qsizetype>(at + data[1 + i], body.size());
        cuts.push_back(at);
    }
    const Transcript whole = readInPieces(body, {});
    const Transcript pieces = readInPieces(body, cuts);
    // Even a body that turns out unreadable shows the same lines before it.
    if (whole != pieces) std::abort();
    return 0;
}
