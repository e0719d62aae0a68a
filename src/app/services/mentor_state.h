#pragma once
// The mentor conversation and the painting critiques of one main screen:
// plain state changed by plain operations; whoever calls them redraws.
// Lives as long as the screen and is never stored.
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace hueloom::app {

struct ChatMessage {
    QString content;
    bool isUser = false;
    QDateTime timestamp;  // when the message was made, local time

    // The mark of a saved answer: "note_" + the timestamp's whole milliseconds.
    QString noteKey() const;
};

struct CritiqueEntry {
    QString imageBase64;
    QString critiqueText;
    QDateTime timestamp;

    // "critique_" + the timestamp's whole milliseconds.
    QString noteKey() const;
};

class MentorState {
public:
    std::vector<ChatMessage> messages;  // oldest first
    QString streamingText;              // the chat answer received so far
    bool isStreaming = false;
    std::optional<QString> error;  // failure code of the last exchange, chat or critique
    std::vector<CritiqueEntry> critiques;  // finished ones, oldest first
    std::optional<QString> critiqueImage;  // the painting being critiqued
    QString critiqueStreamingText;
    bool isCritiqueStreaming = false;

    void addUserMessage(const QString& text);
    void startStreaming();
    void appendStreamingText(const QString& piece);
    // Appends the answer (even an empty one) and ends the stream.
    void finalizeStreamingMessage();
    // Ends the chat stream with a failure; the partial text stays until the next start.
    void setError(const QString& code);

    void startCritiqueStreaming(const QString& imageBase64);
    void appendCritiqueText(const QString& piece);
    void finalizeCritique();

    // [{"role": "user" | "assistant", "content": ...}, ...] in conversation order.
    nlohmann::ordered_json toMessagesArray() const;
};

}  // namespace hueloom::app
