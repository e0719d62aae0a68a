#pragma once
// What the web service's fuzz targets share: a JSON request body read the
// way each of its paths reads it, with the promises of each reader checked.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json_body.h"
#include "login_request.h"
#include "mentor_request.h"
#include "mix_engine.h"
#include "recipe_advisor.h"

namespace fuzz_support {

// How deeply the parsed document nests (a scalar: 0).
inline int treeDepth(const nlohmann::json& value) {
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const auto& element : value) deepest = std::max(deepest, treeDepth(element));
    return deepest + 1;
}

inline bool isHexColor(const std::string& text) {
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

inline bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Every body either is refused or reads into a request each reader stands by.
inline void readServiceBody(std::string_view text) {
    using namespace hueloom::service;
    const auto body = parseJsonObject(text);
    if (!body) return;
    // The nesting scan must never count less than the parser builds, or the
    // limit guards nothing. It may count more: of a key given twice the
    // document keeps the last value, which may nest less than an earlier one.
    const int depth = treeDepth(*body);
    if (depth > kMaxJsonDepth || jsonNestingDepth(text, kMaxJsonDepth + 1) < depth) std::abort();

    if (const auto login = readLoginRequest(*body)) {
        if (body->at("email") != login->email || body->at("password") != login->password) std::abort();
    }
    if (const auto mentor = readMentorRequest(*body)) {
        if (mentor->messages.empty() || mentor->messages.back().role != "user" || isBlank(mentor->question())) {
            std::abort();
        }
        for (const auto& turn : mentor->messages) {
            if (turn.role != "user" && turn.role != "assistant") std::abort();
        }
        if (!mentor->context.is_object()) std::abort();
        if (const auto image = mentor->image(); image && image->empty()) std::abort();
    }
    if (const auto query = readRecipeQuery(*body)) {
        if (!isHexColor(query->targetHex) || (query->mixHex && !isHexColor(*query->mixHex))) std::abort();
        if (query->paletteCodes.empty() || query->paletteCodes.size() > MixEngine::kMaxPalettePaints) std::abort();
    }
}

}  // namespace fuzz_support
