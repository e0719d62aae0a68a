#pragma once
// Who answers POST /mentor: a chat model the studio runs, or the engine
// mentor that computes what it can. Either turns one request into a stream
// of "data: " lines ending in {"done": true} or {"error": code}.
#include <memory>

#include "http_server.h"
#include "mentor_request.h"

namespace hueloom::service {

class MentorResponder {
public:
    virtual ~MentorResponder() = default;
    virtual std::unique_ptr<LineStream> answer(MentorRequest request) = 0;
};

// The "data: " line of one JSON object, with the blank line that ends an event.
std::string dataLine(const nlohmann::json& object);

}  // namespace hueloom::service
