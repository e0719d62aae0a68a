/*
 * Parses pigment data text into a list and remembers the most recent list, with its asset path, in
 * a process-wide mutex-guarded slot. loadPigments returns the remembered shared list when the path
 * matches. Otherwise it reads the asset, parses it and replaces the slot, so alternating between
 * two paths re-reads the data each time.
 */
#include "color_science/pigment_loader.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "common/assets.h"
#include "common/errors.h"

namespace hueloom::color_science {

namespace {
struct RememberedPigments {
    std::mutex mutex;
    std::string path;
    std::shared_ptr<const PigmentList> pigments;
};

RememberedPigments& remembered() {
    static RememberedPigments state;
    return state;
}
}  // namespace

PigmentList loadPigmentsFromString(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(std::string("Pigment data is not valid JSON: ") + error.what());
    }
    if (!document.is_object()) throw FormatError("Pigment data must be a JSON object");
    PigmentList pigments;
    auto list = document.find("pigments");
    // A missing or null "pigments" array yields an empty list rather than an error.
    if (list == document.end() || list->is_null()) return pigments;
    if (!list->is_array()) throw FormatError("Pigment data \"pigments\" must be an array");
    pigments.reserve(list->size());
    for (const auto& element : *list) {
        // Non-object elements are skipped before conversion; conversion failures are swallowed
        // just below.
        if (!element.is_object()) continue;
        try {
            pigments.push_back(Pigment::fromJson(element));
        } catch (const std::exception&) {
            // A broken entry costs only that paint; the rest of the brand loads.
        }
    }
    return pigments;
}

std::shared_ptr<const PigmentList> loadPigments(std::string_view assetPath) {
    auto& state = remembered();
    // Held while parsing too, so that two first calls do not parse twice.
    std::lock_guard lock(state.mutex);
    // Only one path is remembered at a time; a different path replaces it.
    if (state.pigments && state.path == assetPath) return state.pigments;
    const auto text = assets::findText(assetPath);
    // This throws before the slot is touched, as does a parse failure below, so the previously
    // remembered list stays.
    if (!text) throw AssetNotFoundError("Asset not found: " + std::string(assetPath));
    auto pigments = std::make_shared<const PigmentList>(loadPigmentsFromString(*text));
    state.path = std::string(assetPath);
    // Callers that still hold the previous shared list keep it alive after this replacement.
    state.pigments = pigments;
    return pigments;
}

}  // namespace hueloom::color_science
