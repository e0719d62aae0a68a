/*
 * Turns a snapshot of the main screen into the JSON context sent with a question and into a
 * one-line recipe summary for saved notes. Paint codes become names through a linear search of the
 * catalogue, and unknown codes stay as codes.
 */
#include "screens/mentor_context.h"

#include <algorithm>
#include <cstdio>

#include "services/color_hex.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {
// Sent as the last key of every context.
const std::string kEntryPoint = "mentor_icon";

// With an empty catalogue every code stands for itself.
std::string paintName(std::span<const pm::PaintColor> catalogue, const std::string& code) {
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [&](const pm::PaintColor& paint) { return paint.code == code; });
    return it == catalogue.end() ? code : it->name;
}

// Exactly three decimals, whatever the locale: 0.0123 → "0.012".
std::string threeDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
}  // namespace

// Zero or one paint also counts as binary, and five or more count as quaternary.
std::string mixTypeOf(std::size_t paintCount) {
    if (paintCount <= 2) return "binary";
    if (paintCount == 3) return "ternary";
    return "quaternary";
}

nlohmann::ordered_json buildMentorContext(const MentorContextInputs& inputs,
                                          std::span<const pm::PaintColor> catalogue) {
    // Starts as an empty object, so an empty snapshot still yields just the entry point.
    // ordered_json keeps keys in insertion order.
    nlohmann::ordered_json context = nlohmann::ordered_json::object();
    if (inputs.pickedColor) context["hex"] = colorToHex(*inputs.pickedColor).toStdString();
    if (inputs.paletteNames) context["palette"] = *inputs.paletteNames;
    if (inputs.shownMatch) {
        const pm::ColorMatch& match = *inputs.shownMatch;
        nlohmann::ordered_json paints = nlohmann::ordered_json::array();
        // Paints keep the order of the recipe's mix.
        for (const auto& [code, percent] : match.mixedColor.mix) {
            paints.push_back({{"name", paintName(catalogue, code)}, {"percent", percent}});
        }
        nlohmann::ordered_json recipe;
        recipe["mixType"] = mixTypeOf(match.mixedColor.mix.size());
        // Rounded to three places as text: a distance of 1.23456 becomes "1.235".
        recipe["dE"] = threeDecimals(match.distance);
        recipe["paints"] = std::move(paints);
        context["recipe"] = std::move(recipe);
    }
    // Focus keys appear only when on; an absent key means off.
    if (inputs.fleshFocus) context["fleshFocus"] = true;
    if (inputs.landscapeFocus) context["landscapeFocus"] = true;
    context["entryPoint"] = kEntryPoint;
    return context;
}

// Each paint becomes "name percent%", and the parts are joined with ", ". A recipe with an empty
// mix gives an empty string rather than none.
std::optional<QString> recipeSummary(const pm::ColorMatch* shownMatch, std::span<const pm::PaintColor> catalogue) {
    if (!shownMatch) return std::nullopt;
    QStringList parts;
    for (const auto& [code, percent] : shownMatch->mixedColor.mix) {
        parts << QStringLiteral("%1 %2%").arg(QString::fromStdString(paintName(catalogue, code))).arg(percent);
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace hueloom::app
