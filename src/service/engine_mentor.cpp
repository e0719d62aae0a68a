#include "engine_mentor.h"


#include "common/log.h"
#include "engine_answers.h"
#include "offload.h"
#include "painting_critique.h"

namespace hueloom::service {

namespace {

// The answer's lines, made as they are asked for: the paragraphs known at
// once are worked out on a worker in one go, each later one on a worker when
// its turn comes, so the first line leaves before the costly ones are done.
class ComputedAnswer : public LineStream {
public:
    ComputedAnswer(MentorRequest request, MixEngine& engine, asio::thread_pool& workers)
        : request_(std::move(request)), engine_(engine), workers_(workers) {}

    asio::awaitable<std::optional<std::string>> next() override {
        if (finished_) co_return std::nullopt;
        if (!started_) {
            started_ = true;
            auto compute = [this]() -> std::optional<Paragraphs> { return guarded([this] { return engineMentorParagraphs(request_, engine_); }); };
            auto paragraphs = co_await offload(workers_, std::move(compute));
            if (!paragraphs) co_return failed();
            paragraphs_ = std::move(*paragraphs);
        }
        while (next_ < paragraphs_.size()) {
            auto& paragraph = paragraphs_[next_++];
            if (paragraph.compute) {
                auto compute = [&paragraph]() -> std::optional<std::string> { return guarded(paragraph.compute); };
                auto text = co_await offload(workers_, std::move(compute));
                if (!text) co_return failed();
                paragraph.text = std::move(*text);
            }
            if (paragraph.text.empty()) continue;
            // Paragraphs are separated inside the text, so the joined pieces read as the whole answer.
            co_return dataLine({{"text", (sent_++ == 0 ? "" : "\n\n") + paragraph.text}});
        }
        finished_ = true;
        co_return dataLine({{"done", true}});
    }

private:
    // The engine's failures end the answer with an error line instead of an exception.
    template <typename Function>
    static auto guarded(const Function& function) -> std::optional<decltype(function())> {
        try {
            return function();
        } catch (const std::exception& error) {
            log::write(std::string("EngineMentor: answer failed: ") + error.what());
            return std::nullopt;
        }
    }

    std::string failed() {
        finished_ = true;
        return dataLine({{"error", "ai_unavailable"}});
    }

    MentorRequest request_;
    MixEngine& engine_;
    asio::thread_pool& workers_;
    bool started_ = false;
    bool finished_ = false;
    Paragraphs paragraphs_;
    std::size_t next_ = 0;
    std::size_t sent_ = 0;
};

}  // namespace

Paragraphs engineMentorParagraphs(const MentorRequest& request, MixEngine& engine) {
    const auto topic = classifyQuestion(request.question(), request.image().has_value());
    if (topic == MentorTopic::Critique) {
        const auto image = request.image();
        const auto picture = image ? decodePicture(*image) : std::nullopt;
        const auto measures = picture ? measurePainting(*picture) : std::nullopt;
        if (!measures) {
            return {"I could not read a picture in this request. Take a photograph of the painting and send it with "
                    "the critique."};
        }
        const auto critique = critiqueParagraphs(*measures);
        return Paragraphs(critique.begin(), critique.end());
    }
    if (topic == MentorTopic::Unknown) return answerWithoutModel();
    return engineAnswer(topic, readMentorContext(request.context, engine), engine);
}

std::unique_ptr<LineStream> EngineMentor::answer(MentorRequest request) {
    return std::make_unique<ComputedAnswer>(std::move(request), engine_, workers_);
}

}  // namespace hueloom::service
