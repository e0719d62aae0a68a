#pragma once
// The mentor without a chat model: the engine computes the answer on a
// worker, then it is sent paragraph by paragraph as "text" pieces and ends
// with "done". A failure of the engine ends the answer with an "error" line.
#include <boost/asio/thread_pool.hpp>

#include "mentor_responder.h"
#include "engine_answers.h"
#include "mix_engine.h"

namespace hueloom::service {

class EngineMentor : public MentorResponder {
public:
    EngineMentor(MixEngine& engine, asio::thread_pool& workers) : engine_(engine), workers_(workers) {}
    std::unique_ptr<LineStream> answer(MentorRequest request) override;

private:
    MixEngine& engine_;
    asio::thread_pool& workers_;
};

// The paragraphs the engine mentor answers a request with.
Paragraphs engineMentorParagraphs(const MentorRequest& request, MixEngine& engine);

}  // namespace hueloom::service
