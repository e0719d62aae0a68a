#pragma once
// The main screen's mentor: the conversation and critiques (MentorState),
// asking a question or sending a painting through the MentorService, and
// what the mentor sheet shows of it. The conversation outlives every opening
// of the sheet, and an answer keeps arriving while the sheet is closed.
//
// Saving an answer or a critique is the screen's (it knows the picked colour,
// the palette and the recipe): the session asks for it by signal.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <nlohmann/json.hpp>

#include "screens/mentor_lists.h"
#include "services/background_task.h"
#include "services/mentor_service.h"
#include "services/mentor_state.h"

namespace hueloom::app {

class MentorSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mentor is kept by the main screen")

    Q_PROPERTY(hueloom::app::MentorChatModel* chat READ chat CONSTANT)
    Q_PROPERTY(hueloom::app::CritiqueListModel* critiques READ critiques CONSTANT)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY chatChanged)
    Q_PROPERTY(QString streamingText READ streamingText NOTIFY chatChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY chatChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY chatChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY chatChanged)
    Q_PROPERTY(bool isCritiqueStreaming READ isCritiqueStreaming NOTIFY critiqueChanged)
    Q_PROPERTY(QString critiqueStreamingText READ critiqueStreamingText NOTIFY critiqueChanged)
    Q_PROPERTY(QString runningCritiqueImage READ runningCritiqueImage NOTIFY critiqueChanged)
    Q_PROPERTY(int critiqueCount READ critiqueCount NOTIFY critiqueChanged)
    Q_PROPERTY(bool isPickingImage READ isPickingImage NOTIFY critiquePickChanged)
    Q_PROPERTY(QString pendingCritiqueImage READ pendingCritiqueImage NOTIFY critiquePickChanged)

public:
    static const QString kCritiqueQuestion;
    static const QString kCritiqueTitle;

    explicit MentorSession(QObject* parent = nullptr);

    using ContextBuilder = std::function<nlohmann::ordered_json()>;
    void setService(MentorService* service) { _service = service; }
    void setContextBuilder(ContextBuilder builder) { _contextBuilder = std::move(builder); }
    void setSignedIn(bool signedIn);
    void setSheetOpen(bool open);

    // True when the trimmed text is not empty and no answer is arriving.
    Q_INVOKABLE bool canSend(const QString& text) const;
    // Asks the trimmed question; nothing for an empty one or while an answer arrives.
    Q_INVOKABLE void sendQuestion(const QString& text);
    // Saves or unsaves the answer in `row` of the chat.
    Q_INVOKABLE void toggleBookmark(int row);
    Q_INVOKABLE void closeSheet() { setSheetOpen(false); }

    // A painting for a critique: false (nothing starts) while one is being
    // picked or an answer arrives. Then the screen shows the file dialog and
    // hands the file (or the cancellation) back; the sheet asks the painter
    // to confirm the painting, which is sent only then.
    bool beginCritiquePick();
    void critiqueFileChosen(const QString& path);
    void critiquePickCancelled();
    Q_INVOKABLE void answerCritiqueConfirmation(bool send);
    // Sends a painting (base64 JPEG) for a critique; nothing for empty text.
    void sendCritique(const QString& imageBase64);

    // The bookmarks follow the saved marks.
    void refreshBookmarks() { _chat->bookmarksChanged(); }
    const MentorState& state() const { return _state; }

    MentorChatModel* chat() const { return _chat; }
    CritiqueListModel* critiques() const { return _critiques; }
    bool sheetOpen() const { return _sheetOpen; }
    bool signedIn() const { return _signedIn; }
    bool isStreaming() const { return _state.isStreaming; }
    QString streamingText() const { return _state.streamingText; }
    bool hasError() const { return _state.error.has_value(); }
    QString errorText() const;
    int messageCount() const { return static_cast<int>(_state.messages.size()); }
    bool isCritiqueStreaming() const { return _state.isCritiqueStreaming; }
    QString critiqueStreamingText() const { return _state.critiqueStreamingText; }
    QString runningCritiqueImage() const;
    int critiqueCount() const { return static_cast<int>(_state.critiques.size()); }
    bool isPickingImage() const { return _isPickingImage; }
    QString pendingCritiqueImage() const;

signals:
    void sheetOpenChanged();
    void signedInChanged();
    void chatChanged();
    void critiqueChanged();
    void critiquePickChanged();
    // The painter confirms the painting in `pendingCritiqueImage`.
    void critiqueConfirmationRequested();
    void saveAnswerRequested(int messageIndex, const QString& question, const QString& response);
    void unsaveAnswerRequested(int messageIndex, const QString& response);
    void saveCritiqueRequested(int critiqueIndex, const QString& title, const QString& critiqueText,
                               const QString& imageBase64);

private:
    void _setPickingImage(bool picking);

    MentorState _state;
    MentorChatModel* _chat = nullptr;
    CritiqueListModel* _critiques = nullptr;
    QPointer<MentorService> _service;
    ContextBuilder _contextBuilder;
    bool _sheetOpen = false;
    bool _signedIn = false;
    bool _isPickingImage = false;
    std::optional<QString> _pendingCritique;
    // Counts critique picks; a decoded painting counts only for the newest.
    quint64 _pickId = 0;
};

}  // namespace hueloom::app
