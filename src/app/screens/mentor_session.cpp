/*
 * Owns the mentor conversation state and the chat and critique models built over it. It streams
 * questions and critiques through the mentor service, passing callbacks that stop working once the
 * session is gone. A critique runs in steps. beginCritiquePick starts it, and critiqueFileChosen
 * prepares the picture in the background. Then critiqueConfirmationRequested asks the painter, and
 * answerCritiqueConfirmation sends or drops the picture. Each finished critique asks to be saved
 * as a note. Models are told of new rows after the state changes.
 */
#include "screens/mentor_session.h"

#include "image_reader.h"
#include "image_writer.h"
#include "services/app_log.h"
#include "services/mentor_service.h"

namespace hueloom::app {

// Sent with every critique, with no context and an empty history.
const QString MentorSession::kCritiqueQuestion = QStringLiteral(
    "Please critique my painting. Analyze the composition, color harmony, values, and any areas that could be "
    "improved.");
const QString MentorSession::kCritiqueTitle = QStringLiteral("Painting Critique");

namespace {
// The one service error code given its own message; any other code gets the generic text.
const QString kNoConnectionCode = QStringLiteral("no_connection");
}

// The chat has no saved check until one is set, so until then every answer reads unsaved.
MentorSession::MentorSession(QObject* parent)
    : QObject(parent),
      _chat(new MentorChatModel(_state, {}, this)),
      _critiques(new CritiqueListModel(_state, this)) {}

void MentorSession::setSignedIn(bool signedIn) {
    if (_signedIn == signedIn) return;
    _signedIn = signedIn;
    emit signedInChanged();
}

void MentorSession::setSheetOpen(bool open) {
    if (_sheetOpen == open) return;
    _sheetOpen = open;
    emit sheetOpenChanged();
}

QString MentorSession::errorText() const {
    if (!_state.error) return {};
    if (*_state.error == kNoConnectionCode) return tr("No internet connection. This feature requires internet.");
    return tr("Something went wrong. Please try again.");
}

QString MentorSession::runningCritiqueImage() const {
    return _state.critiqueImage ? jpegDataUrl(*_state.critiqueImage) : QString();
}

QString MentorSession::pendingCritiqueImage() const {
    return _pendingCritique ? jpegDataUrl(*_pendingCritique) : QString();
}

// One question at a time: nothing is sent while an answer is streaming.
bool MentorSession::canSend(const QString& text) const { return !text.trimmed().isEmpty() && !_state.isStreaming; }

void MentorSession::sendQuestion(const QString& text) {
    const QString question = text.trimmed();
    if (!canSend(question)) return;
    // The question row is shown before the request starts.
    _state.addUserMessage(question);
    _state.startStreaming();
    _chat->messagesAdded();
    emit chatChanged();

    nlohmann::ordered_json history = _state.toMessagesArray();
    // The history is taken after the question was added, so its last entry is the question itself.
    history.erase(history.end() - 1);  // the question goes on its own
    const nlohmann::ordered_json context = _contextBuilder ? _contextBuilder() : nlohmann::ordered_json::object();
    if (!_service) {
        _state.setError(QStringLiteral("the mentor service is not available"));
        emit chatChanged();
        return;
    }
    // The callbacks check this pointer, so pieces that arrive after the session is destroyed do
    // nothing.
    QPointer<MentorSession> self(this);
    _service->streamMentorResponse(
        context, history, std::nullopt, question,
        MentorStreamSink{[self](const QString& piece) {
                             if (!self) return;
                             self->_state.appendStreamingText(piece);
                             emit self->chatChanged();
                         },
                         [self] {
                             if (!self) return;
                             // The chat model is told of new rows only once the answer is
                             // finalized.
                             self->_state.finalizeStreamingMessage();
                             self->_chat->messagesAdded();
                             emit self->chatChanged();
                         },
                         [self](const QString& code) {
                             if (!self) return;
                             self->_state.setError(code);
                             emit self->chatChanged();
                         }});
}

// Only answers with a question before them toggle. Whether the answer is already saved is read
// from the chat's SavedRole, which asks the notes.
void MentorSession::toggleBookmark(int row) {
    if (row < 0 || row >= messageCount()) return;
    const ChatMessage& message = _state.messages[static_cast<std::size_t>(row)];
    if (message.isUser) return;
    const std::optional<QString> question = _chat->questionBefore(row);
    if (!question) return;
    if (_chat->data(_chat->index(row), MentorChatModel::SavedRole).toBool()) {
        emit unsaveAnswerRequested(row, message.content);
    } else {
        emit saveAnswerRequested(row, *question, message.content);
    }
}

bool MentorSession::beginCritiquePick() {
    if (_isPickingImage || _state.isStreaming || _state.isCritiqueStreaming) return false;
    _setPickingImage(true);
    return true;
}

void MentorSession::critiqueFileChosen(const QString& path) {
    if (!_isPickingImage) return;
    // A file chosen after the sheet closed ends the pick without reading it.
    if (!_sheetOpen) {
        _setPickingImage(false);
        return;
    }
    // Each chosen file gets a new id, so a result from an earlier file that finishes later is
    // dropped.
    const quint64 pickId = ++_pickId;
    runInBackground(
        this,
        [path] {
            const imaging::PixelBuffer pixels = imageio::loadAndDownsampleImage(path.toStdString());
            return imageio::exportAsBase64Jpeg(pixels);
        },
        [this, pickId](std::optional<std::optional<std::string>> exported, std::exception_ptr error) {
            if (pickId != _pickId) return;
            // The outer empty means the background work threw; the inner empty means no JPEG was
            // produced.
            if (!exported || !*exported) {
                // A painting that cannot be read ends the attempt quietly, as a cancelled pick does.
                appLog(QStringLiteral("Mentor: the painting could not be prepared: ") + backgroundErrorText(error));
                _setPickingImage(false);
                return;
            }
            // The picture waits for the painter's answer, and the picking flag stays set
            // meanwhile.
            _pendingCritique = QString::fromStdString(**exported);
            emit critiquePickChanged();
            emit critiqueConfirmationRequested();
        });
}

void MentorSession::critiquePickCancelled() { _setPickingImage(false); }

void MentorSession::answerCritiqueConfirmation(bool send) {
    if (!_pendingCritique) return;
    // Taking the picture clears it, so a second answer finds nothing and returns.
    const QString image = *std::exchange(_pendingCritique, std::nullopt);
    _setPickingImage(false);
    emit critiquePickChanged();
    if (send) sendCritique(image);
}

void MentorSession::sendCritique(const QString& imageBase64) {
    if (imageBase64.isEmpty()) return;
    // Starting a critique clears the shared error, so the chat is notified too.
    _state.startCritiqueStreaming(imageBase64);
    emit critiqueChanged();
    emit chatChanged();  // the shared error is gone
    if (!_service) {
        _state.setError(QStringLiteral("the mentor service is not available"));
        // The streaming flag is cleared here, since nothing else would end this critique.
        _state.isCritiqueStreaming = false;
        emit critiqueChanged();
        emit chatChanged();
        return;
    }
    QPointer<MentorSession> self(this);
    _service->streamMentorResponse(
        std::nullopt, nlohmann::ordered_json::array(), imageBase64, kCritiqueQuestion,
        MentorStreamSink{[self](const QString& piece) {
                             if (!self) return;
                             self->_state.appendCritiqueText(piece);
                             emit self->critiqueChanged();
                         },
                         [self] {
                             if (!self) return;
                             self->_state.finalizeCritique();
                             self->_critiques->critiquesAdded();
                             emit self->critiqueChanged();
                             // Saved only if finalizing left a critique; its index is the last
                             // row, for example 2 when there are three.
                             if (!self->_state.critiques.empty()) {
                                 const int last = static_cast<int>(self->_state.critiques.size()) - 1;
                                 const CritiqueEntry& entry = self->_state.critiques.back();
                                 emit self->saveCritiqueRequested(last, kCritiqueTitle, entry.critiqueText,
                                                                  entry.imageBase64);
                             }
                         },
                         [self](const QString& code) {
                             if (!self) return;
                             self->_state.setError(code);
                             self->_state.isCritiqueStreaming = false;
                             emit self->critiqueChanged();
                             emit self->chatChanged();
                         }});
}

void MentorSession::_setPickingImage(bool picking) {
    if (_isPickingImage == picking) return;
    _isPickingImage = picking;
    emit critiquePickChanged();
}

}  // namespace hueloom::app
