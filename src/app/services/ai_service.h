#pragma once
// Asks the web service for an AI recipe: POST /recipe with the picked colour,
// the mix shown and the palette, and turns the answer into an AiRecipe or one
// of three failure kinds. Each attempt has 15 s for the whole exchange; a
// time-out or an unreadable answer is tried once more, a connection that
// cannot be made is not. The session token is read once per request and
// never written to the log. The service holds no state between requests, so
// overlapping requests are independent; callers drop answers they no longer want.
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "palette_mixer/ai_recipe.h"
#include "palette_mixer/paint_color.h"
#include "services/web_service_config.h"

namespace hueloom::app {

enum class AiRecipeError {
    noConnection,   // the network cannot be reached
    aiUnavailable,  // the service failed, answered with an error, or did not answer in time twice
    unauthorized,   // the service refused the session
};

// Exactly one of the two is set.
struct AiRecipeResponse {
    std::optional<palette_mixer::AiRecipe> recipe;
    std::optional<AiRecipeError> failure;
};

class AiService : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kMaxAttempts = 2;

    // The session token, none when signed out.
    using TokenSource = std::function<std::optional<QString>()>;

    AiService(WebServiceConfig config, QNetworkAccessManager& network, TokenSource token,
              int timeoutMs = kTimeoutMs, QObject* parent = nullptr);

    // `done` runs once, on this object's thread; never throws. `targetHex`
    // and `mixHex` are "#" and six upper-case hex digits; `mixHex` is none
    // when no match is shown.
    void getAiRecipe(const QString& targetHex, const std::vector<palette_mixer::PaintColor>& palette,
                     const std::optional<QString>& mixHex, std::function<void(AiRecipeResponse)> done);

private:
    struct Request;
    void _attempt(std::shared_ptr<Request> request, int attempt);
    void _attemptFailed(std::shared_ptr<Request> request, int attempt);

    WebServiceConfig _config;
    QNetworkAccessManager& _network;
    TokenSource _token;
    int _timeoutMs;
};

}  // namespace hueloom::app
