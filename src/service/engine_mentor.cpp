#include "engine_mentor.h"

#include <deque>

#include "common/log.h"
#include "engine_answers.h"
#include "offload.h"
#include "painting_critique.h"

namespace hueloom::service {

namespace {

struct Paragraphs {
    std::vector<std::string> text;
    bool failed = false;
};

class ComputedAnswer : public LineStream {
public:
    ComputedAnswer(MentorRequest request, MixEngine& engine, asio::thread_pool& workers)
        : request_(std::move(request)), engine_(engine), workers_(workers) {}

    asio::awaitable<std::optional<std::string>> next() override {
        if (!computed_) {
            computed_ = true;
            auto compute = [this]() -> Paragraphs {
                try {
                    return {engineMentorParagraphs(request_, engine_), false};
                } catch (const std::exception& error) {
                    log::write(std::string("EngineMentor: answer failed: ") + error.what());
                    return {{}, true};
                }
            };
            auto paragraphs = co_await offload(workers_, std::move(compute));
            if (paragraphs.failed) {
                pending_.push_back(dataLine({{"error", "ai_unavailable"}}));
            } else {
                for (std::size_t i = 0; i < paragraphs.text.size(); ++i) {
                    // Paragraphs are separated inside the text, so joined pieces read as the whole answer.
                    pending_.push_back(dataLine({{"text", (i == 0 ? "" : "\n\n") + paragraphs.text[i]}}));
                }
                pending_.push_back(dataLine({{"done", true}}));
            }
        }
        if (pending_.empty()) co_return std::nullopt;
        auto line = std::move(pending_.front());
        pending_.pop_front();
        co_return line;
    }

private:
    MentorRequest request_;
    MixEngine& engine_;
    asio::thread_pool& workers_;
    bool computed_ = false;
    std::deque<std::string> pending_;
};

}  // namespace

std::vector<std::string> engineMentorParagraphs(const MentorRequest& request, MixEngine& engine) {
    const auto topic = classifyQuestion(request.question(), request.image().has_value());
    if (topic == MentorTopic::Critique) {
        const auto image = request.image();
        const auto picture = image ? decodePicture(*image) : std::nullopt;
        const auto measures = picture ? measurePainting(*picture) : std::nullopt;
        if (!measures) {
            return {"I could not read a picture in this request. Take a photograph of the painting and send it with "
                    "the critique."};
        }
        return critiqueParagraphs(*measures);
    }
    if (topic == MentorTopic::Unknown) return answerWithoutModel();
    return engineAnswer(topic, readMentorContext(request.context, engine), engine);
}

std::unique_ptr<LineStream> EngineMentor::answer(MentorRequest request) {
    return std::make_unique<ComputedAnswer>(std::move(request), engine_, workers_);
}

}  // namespace hueloom::service
