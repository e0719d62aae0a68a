/*
 * Holds the mentor panel's chat and critique state. For each answer, start, append and finalize
 * must run in that order: finalize turns the accumulated text into a timestamped entry and clears
 * the streaming flag. setError ends a chat stream and records the code. toMessagesArray turns the
 * chat history into role/content JSON for a request.
 */
#include "services/mentor_state.h"

namespace hueloom::app {

namespace {
// Whole milliseconds of a time, so two marks of one answer always agree.
QString markOf(const char* prefix, const QDateTime& time) {
    return QLatin1String(prefix) + QString::number(time.toMSecsSinceEpoch());
}
}  // namespace

QString ChatMessage::noteKey() const { return markOf("note_", timestamp); }
QString CritiqueEntry::noteKey() const { return markOf("critique_", timestamp); }

void MentorState::addUserMessage(const QString& text) {
    // The timestamp taken here also becomes the message's noteKey.
    messages.push_back(ChatMessage{text, true, QDateTime::currentDateTime()});
}

void MentorState::startStreaming() {
    isStreaming = true;
    streamingText.clear();
    error.reset();
}

void MentorState::appendStreamingText(const QString& piece) { streamingText += piece; }

void MentorState::finalizeStreamingMessage() {
    messages.push_back(ChatMessage{streamingText, false, QDateTime::currentDateTime()});
    streamingText.clear();
    isStreaming = false;
}

// Only the chat stream stops here; streamingText is left as it was, and the error is cleared by
// the next start.
void MentorState::setError(const QString& code) {
    error = code;
    isStreaming = false;
}

void MentorState::startCritiqueStreaming(const QString& imageBase64) {
    isCritiqueStreaming = true;
    critiqueImage = imageBase64;
    critiqueStreamingText.clear();
    error.reset();
}

void MentorState::appendCritiqueText(const QString& piece) { critiqueStreamingText += piece; }

void MentorState::finalizeCritique() {
    // Without a prior startCritiqueStreaming no entry is added, but the flags and text are still
    // reset.
    if (critiqueImage) {
        critiques.push_back(CritiqueEntry{*critiqueImage, critiqueStreamingText, QDateTime::currentDateTime()});
    }
    critiqueImage.reset();
    critiqueStreamingText.clear();
    isCritiqueStreaming = false;
}

nlohmann::ordered_json MentorState::toMessagesArray() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Only finalized messages are included; an answer still streaming is left out until
    // finalizeStreamingMessage adds it.
    for (const ChatMessage& message : messages) {
        nlohmann::ordered_json entry;
        entry["role"] = message.isUser ? "user" : "assistant";
        entry["content"] = message.content.toStdString();
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace hueloom::app
