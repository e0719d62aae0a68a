#pragma once
// The mentor's exchange with the web service: POST /mentor with the question
// (or the conversation so far), the context of what is on screen and, for a
// critique, the painting; the answer is delivered piece by piece as it
// arrives (see MentorStreamReader). There is no time limit: the answer lasts
// until the service ends it or the connection fails.
//
// Every outcome reaches the callbacks on this object's thread, in order: any
// number of onData, then onDone or onError ("no_connection", "unknown_error",
// "HTTP <status>", the service's own code, or the text of another failure).
// Nothing is thrown. A destroyed service calls nothing back.
#include <QNetworkAccessManager>
#include <QObject>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "services/mentor_stream_reader.h"
#include "services/web_service_config.h"

namespace hueloom::app {

// The request body, keys in this order: "stream": true; "messages" (the
// history followed by the question as the user's) when there is history,
// else "question"; "context" (an empty object when none) with "image" added
// when there is one.
QByteArray mentorRequestBody(const std::optional<nlohmann::ordered_json>& context,
                             const nlohmann::ordered_json& history, const std::optional<QString>& image,
                             const QString& question);

class MentorService : public QObject {
    Q_OBJECT
public:
    using TokenSource = std::function<std::optional<QString>()>;

    // `token` is asked once per exchange, when it starts.
    MentorService(WebServiceConfig config, QNetworkAccessManager& network, TokenSource token,
                  QObject* parent = nullptr);

    void streamMentorResponse(const std::optional<nlohmann::ordered_json>& context,
                              const nlohmann::ordered_json& history, const std::optional<QString>& image,
                              const QString& question, MentorStreamSink sink);

private:
    WebServiceConfig _config;
    QNetworkAccessManager& _network;
    TokenSource _token;
};

}  // namespace hueloom::app
