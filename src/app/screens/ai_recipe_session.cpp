/*
 * Asks the AI service for a paint recipe for a picked colour and keeps the newest answer for the
 * screen. request checks sign-in and inputs, numbers the request and sets loading; the service's
 * callback reaches _answer with that number only while this object lives. _requestId is the newest
 * request, so only its answer is shown, and _runningId is the request whose answer ends loading.
 * invalidate makes any answer in flight stale and clears the shown recipe.
 */
#include "screens/ai_recipe_session.h"

#include <QPointer>
#include <algorithm>
#include <exception>

#include "services/ai_service.h"
#include "services/app_log.h"
#include "services/auth_service.h"

namespace hueloom::app {

namespace {
// The painter's messages, translated where they are shown.
const char* const kNoPaints = QT_TRANSLATE_NOOP("hueloom::app::AiRecipeSession", "AI unavailable");
const char* const kNoInternet =
    QT_TRANSLATE_NOOP("hueloom::app::AiRecipeSession", "No internet connection. AI features require internet.");
const char* const kServiceDown = QT_TRANSLATE_NOOP(
    "hueloom::app::AiRecipeSession", "Our AI service is temporarily unavailable. Please try again in a moment.");
}  // namespace

AiRecipeSession::AiRecipeSession(QObject* parent) : QObject(parent), _suggestions(new AiSuggestionListModel(this)) {}

void AiRecipeSession::setServices(AiService* service, AuthService* auth) {
    _service = service;
    _auth = auth;
}

// Example: QColor(18, 52, 171) gives "#1234AB"; alpha is left out.
QString AiRecipeSession::hexOf(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool AiRecipeSession::_signedIn() const { return _auth && _auth->sessionToken().has_value(); }

void AiRecipeSession::request(Inputs inputs) {
    if (!_signedIn()) {
        emit signInRequested();
        return;
    }
    // Sign-in is checked first, so a signed-out user is prompted even with nothing picked; no
    // colour, no palette or a running request return without a word.
    if (!inputs.pickedColor || !inputs.hasPalette || _loading) return;
    const quint64 id = ++_requestId;
    _runningId = id;
    _setLoading(true);
    // With no paints, loading is set and cleared at once, and the notice uses the confirmation
    // duration.
    if (inputs.paints.empty()) {
        emit noticeRequested(tr(kNoPaints), kConfirmationNoticeMs);
        _setLoading(false);
        return;
    }
    if (!_service) {
        appLog(QStringLiteral("AI request error: the AI service is not available"));
        emit noticeRequested(tr(kServiceDown), kProblemNoticeMs);
        _setLoading(false);
        return;
    }
    QPointer<AiRecipeSession> guard(this);
    _service->getAiRecipe(hexOf(*inputs.pickedColor), inputs.paints, inputs.mixHex,
                          [guard, id](const AiRecipeResponse& response) {
                              if (guard) guard->_answer(id, response);
                          });
}

void AiRecipeSession::_answer(quint64 id, const AiRecipeResponse& response) {
    // Loading ends for the running request's answer even when invalidate has made it stale, so the
    // next request is not blocked.
    if (id == _runningId) _setLoading(false);
    if (id != _requestId) return;  // a newer pick came in meanwhile
    // Anything thrown while the answer is taken is logged and shown as the service-down notice, so
    // it does not escape the callback.
    try {
        if (response.recipe) {
            _suggestions->setSuggestions(response.recipe->suggestions);
            _note = QString::fromStdString(response.recipe->note);
            _hasRecipe = true;
            const auto& shown = response.recipe->suggestions;
            // Counted only for the log line.
            const auto withReason = std::count_if(shown.begin(), shown.end(), [](const auto& s) { return !s.reason.empty(); });
            appLog(QStringLiteral("AiRecipe: %1 suggestions shown (%2 with a reason)").arg(shown.size()).arg(withReason));
            emit recipeChanged();
            emit recipeArrived();
            return;
        }
        // Only unauthorized asks for sign-in again; any other answer without a recipe gets a
        // notice.
        if (response.failure == AiRecipeError::unauthorized) {
            emit signInRequested();
        } else if (response.failure == AiRecipeError::noConnection) {
            emit noticeRequested(tr(kNoInternet), kProblemNoticeMs);
        } else {
            emit noticeRequested(tr(kServiceDown), kProblemNoticeMs);
        }
    } catch (const std::exception& error) {
        appLog(QStringLiteral("AI request error: ") + QString::fromUtf8(error.what()));
        emit noticeRequested(tr(kServiceDown), kProblemNoticeMs);
    }
}

void AiRecipeSession::invalidate() {
    ++_requestId;
    _clearRecipe();
}

void AiRecipeSession::_clearRecipe() {
    // Nothing is emitted when no recipe is shown, so repeated invalidations stay quiet.
    if (!_hasRecipe) return;
    _hasRecipe = false;
    _note.clear();
    _suggestions->setSuggestions({});
    emit recipeChanged();
}

void AiRecipeSession::_setLoading(bool loading) {
    if (_loading == loading) return;
    _loading = loading;
    emit loadingChanged();
}

}  // namespace hueloom::app
