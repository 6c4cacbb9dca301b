#pragma once
// The sound synthesiser: a recipe (assets/sounds/README.md) to mono samples, evened out.
#include <string>
#include <vector>

namespace tools {

constexpr int kSampleRate = 44100;

struct SynthResult {
    std::vector<float> samples;  // mono, kSampleRate, at the recipe's level
    bool loop = false;
};

bool synthesize(const std::string& recipeJson, SynthResult& out, std::string& error);

// Peak and RMS of samples in dBFS (-inf for silence).
double peakDb(const std::vector<float>& samples);
double rmsDb(const std::vector<float>& samples);

// Frequency of a note name such as "A4", "C#5", "Bb3"; 0 for a bad name.
double noteFrequency(const std::string& name);

// Writes the samples as Ogg Vorbis through sox.
bool encodeOgg(const std::vector<float>& samples, const std::string& path, std::string& error);

}  // namespace tools
