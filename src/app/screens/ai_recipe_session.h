#pragma once
// The main screen's AI recipe: asking the web service for advice on the
// picked colour ("Ask Hueloom"), the answer shown under the recipe card, and
// what the painter is told when there is none. A request needs a signed-in
// account; without one (or when the service refuses the session) the screen
// is asked to prompt for a sign-in. A new pick makes the answer of a running
// request stale: it is dropped when it arrives, and the card stays empty.
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

#include "palette_mixer/paint_color.h"
#include "screens/ai_suggestion_list_model.h"

namespace hueloom::app {

class AiService;
class AuthService;
struct AiRecipeResponse;

class AiRecipeSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI recipe is made by the main screen")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasRecipe READ hasRecipe NOTIFY recipeChanged)
    Q_PROPERTY(hueloom::app::AiSuggestionListModel* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY recipeChanged)

public:
    static constexpr int kConfirmationNoticeMs = 3000;
    static constexpr int kProblemNoticeMs = 4000;

    // What the screen holds when "Ask Hueloom" is pressed.
    struct Inputs {
        std::optional<QColor> pickedColor;
        bool hasPalette = false;
        std::vector<palette_mixer::PaintColor> paints;  // the selected palette's paints
        std::optional<QString> mixHex;                  // the shown match's mix, if any
    };

    explicit AiRecipeSession(QObject* parent = nullptr);

    // Either may be absent: no account means a sign-in prompt, no service an
    // "unavailable" notice.
    void setServices(AiService* service, AuthService* auth);

    bool loading() const { return _loading; }
    bool hasRecipe() const { return _hasRecipe; }
    AiSuggestionListModel* suggestions() const { return _suggestions; }
    QString note() const { return _note; }

    void request(Inputs inputs);
    // A new pick or a new picture: the advice no longer applies, and an
    // answer on its way is dropped. A running request keeps "loading" until
    // its answer arrives, so a second one is not started meanwhile.
    void invalidate();

    // "#" and six upper-case hex digits, each channel rounded to 8 bits.
    static QString hexOf(const QColor& color);

signals:
    void loadingChanged();
    void recipeChanged();
    void signInRequested();
    void noticeRequested(const QString& text, int durationMs);
    // A recipe arrived for the current pick; the portrait sheet rises to show it.
    void recipeArrived();

private:
    void _answer(quint64 id, const AiRecipeResponse& response);
    void _setLoading(bool loading);
    void _clearRecipe();
    bool _signedIn() const;

    AiService* _service = nullptr;
    AuthService* _auth = nullptr;
    AiSuggestionListModel* _suggestions;
    QString _note;
    bool _hasRecipe = false;
    bool _loading = false;
    // Counts requests and picks: an answer counts only while it is the newest.
    quint64 _requestId = 0;
    // The request whose answer ends "loading".
    quint64 _runningId = 0;
};

}  // namespace hueloom::app
