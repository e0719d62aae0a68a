#pragma once
// The settings of one generation run, in one record so that every caller
// passes them the same way: the signature, the enumeration, the service and
// the command line all read these three fields by name.
namespace hueloom::palette_mixer {

struct GenerationOptions {
    // The main screen starts with both kinds of larger mixtures switched on.
    static constexpr int kDefaultSteps = 13;

    bool includeTertiary = true;    // every triple along its proportion gradients
    bool includeQuaternary = true;  // every quadruple along its proportion gradients
    // Mixtures per gradient. The preference value as read: the signature
    // keeps it as it is, the generation service clamps it to 3..13.
    int steps = kDefaultSteps;

    friend bool operator==(const GenerationOptions&, const GenerationOptions&) = default;
};

}  // namespace hueloom::palette_mixer
