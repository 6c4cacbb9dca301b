/*
 * Turns a JSON recipe into mono samples, and separately encodes samples to an Ogg file by running
 * sox. The recipe's voices become lists of timed tones, which are added into one shared buffer; a
 * single gain and the fades are then applied to the sum. Parsing of the voices has to finish
 * before rendering starts, because the buffer length comes from the latest voice end. The voices
 * also share one random generator in recipe order, so reordering noise voices changes the result.
 */
#include "Synth.h"

#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "Files.h"
#include "core/JsonParse.h"

extern char** environ;

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Upper limit in dBFS for a recipe's "peak"; synthesize refuses a louder one.
constexpr double kLoudestPeak = -6.0;

using Json = rapidjson::Value;

// A member of another type counts as absent, so the fallback applies without an error.
double num(const Json& o, const char* key, double fallback) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : fallback;
}

// One number sets both outputs, so "freq": 440 is a steady tone and [440, 880] a glide. In other
// cases a and b stay untouched, which lets callers preload their defaults.
bool pair(const Json& o, const char* key, double& a, double& b) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd())
        return false;
    if (it->value.IsNumber()) {
        a = b = it->value.GetDouble();
        return true;
    }
    if (it->value.IsArray() && it->value.Size() == 2 && it->value[0].IsNumber() && it->value[1].IsNumber()) {
        a = it->value[0].GetDouble();
        b = it->value[1].GetDouble();
        return true;
    }
    return false;
}

enum class Wave { Sine, Triangle, SoftSquare, Noise };

// Times are in seconds, and freqFrom and freqTo run in parallel, one entry for each chord note. A
// Tone without frequencies also serves as an end marker: its start holds the length of the
// sequence.
struct Tone {
    double start = 0, length = 0;
    std::vector<double> freqFrom, freqTo;  // several for a chord; empty for a rest
};

// Attack and release are in seconds, the rates and band edges in Hz, vibDepth in semitones, and
// tremDepth is a fraction from 0 to 1.
struct Voice {
    Wave wave = Wave::Sine;
    double gain = 1, attack = 0.01, release = 0.05;
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    double bandLow = 300, bandHigh = 4000;
    std::vector<Tone> tones;
};

// Takes the phase in radians and stays within -1 to 1. Noise has no phase, so renderVoice
// generates it itself and does not come here for it.
double waveSample(Wave w, double phase) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            // asin(sin(x)) folds the phase into a straight zigzag between -pi/2 and pi/2, which
            // the factor scales to -1 and 1.
            return 2.0 / kPi * std::asin(std::sin(phase));
        case Wave::SoftSquare:
            // tanh flattens the tops of the sine; dividing by tanh(3) brings the peak back to 1.
            return std::tanh(3.0 * std::sin(phase)) / std::tanh(3.0);
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// Attack-hold-release envelope with raised-cosine edges, so no voice ever starts or stops on a step.
double envelope(double t, double length, double attack, double release) {
    // Short tones squeeze the edges so that they never overlap: with length 0.1 and both edges at
    // 0.08, attack becomes 0.05 and release gets the remaining 0.05.
    attack = std::min(attack, length / 2);
    release = std::min(release, length - attack);
    if (t < 0 || t >= length)
        return 0;
    if (attack > 0 && t < attack)
        return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (release > 0 && t > length - release)
        return 0.5 - 0.5 * std::cos(kPi * (length - t) / release);
    return 1;
}

// Notes: "C5 E5*2 G5/2 - C4+E4+G4".
bool parseNotes(const std::string& text, double beat, double start, std::vector<Tone>& tones,
                std::string& error) {
    size_t i = 0;
    double t = start;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size())
            break;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        std::string token = text.substr(i, j - i);
        i = j;
        double beats = 1;
        const size_t mul = token.find_first_of("*/");
        if (mul != std::string::npos) {
            const double n = std::atof(token.c_str() + mul + 1);
            // atof gives 0 when no number follows, so "C5*" is rejected here together with zero
            // and negative lengths.
            if (n <= 0) {
                error = "note \"" + token + "\": bad length";
                return false;
            }
            // With a beat of 0.25 s, "E5*2" lasts 0.5 s and "G5/2" lasts 0.125 s.
            beats = token[mul] == '*' ? n : 1.0 / n;
            token = token.substr(0, mul);
        }
        Tone tone;
        tone.start = t;
        tone.length = beats * beat;
        // A rest adds no tone; it only moves t forward below.
        if (token != "-") {
            size_t p = 0;
            // The <= matters: after "C4+" p equals the size, so one more pass reads an empty name
            // and reports it. A plain "C4" leaves p at 3, past the size of 2, and ends the loop.
            while (p <= token.size()) {
                const size_t q = std::min(token.find('+', p), token.size());
                const double f = noteFrequency(token.substr(p, q - p));
                if (f <= 0) {
                    error = "note \"" + token + "\" is not a note name";
                    return false;
                }
                tone.freqFrom.push_back(f);
                // Equal ends mean a steady pitch; strings of notes have no glides.
                tone.freqTo.push_back(f);
                p = q + 1;
            }
            tones.push_back(tone);
        }
        t += tone.length;
    }
    // t has not moved when the text is empty or only whitespace.
    if (t == start) {
        error = "\"notes\" is empty";
        return false;
    }
    // A trailing rest still counts towards the voice's length.
    Tone end;
    end.start = t;
    tones.push_back(end);
    return true;
}

// Fills voice over its defaults and sets end to the time in seconds at which the last repeat
// finishes. Messages carry the voice's index so that the recipe's writer can find it.
bool parseVoice(const Json& v, size_t index, Voice& voice, double& end, std::string& error) {
    const std::string where = "voices[" + std::to_string(index) + "]: ";
    if (!v.IsObject()) {
        error = where + "not an object";
        return false;
    }
    const auto wave = v.FindMember("wave");
    if (wave != v.MemberEnd()) {
        const std::string w = wave->value.IsString() ? wave->value.GetString() : "";
        if (w == "sine")
            voice.wave = Wave::Sine;
        else if (w == "triangle")
            voice.wave = Wave::Triangle;
        else if (w == "soft-square")
            voice.wave = Wave::SoftSquare;
        else if (w == "noise")
            voice.wave = Wave::Noise;
        else {
            error = where + "unknown wave \"" + w + "\"";
            return false;
        }
    }
    voice.gain = std::clamp(num(v, "gain", 1), 0.0, 1.0);
    voice.attack = std::max(0.0, num(v, "attack", 0.01));
    voice.release = std::max(0.0, num(v, "release", 0.05));
    pair(v, "vibrato", voice.vibRate, voice.vibDepth);
    pair(v, "tremolo", voice.tremRate, voice.tremDepth);
    // Keeps the tremolo factor in renderVoice between 0 and 1, so it can't flip the sign of the
    // signal.
    voice.tremDepth = std::clamp(voice.tremDepth, 0.0, 1.0);
    pair(v, "band", voice.bandLow, voice.bandHigh);
    const double start = std::max(0.0, num(v, "start", 0));
    const int repeat = std::max(1, static_cast<int>(num(v, "repeat", 1)));

    // Holds one pass of the voice, starting at 0 and closed by an end marker in both branches; the
    // repeats are shifted copies of it.
    std::vector<Tone> once;
    const auto notes = v.FindMember("notes");
    if (notes != v.MemberEnd()) {
        if (!notes->value.IsString()) {
            error = where + "\"notes\" must be a string";
            return false;
        }
        if (!parseNotes(notes->value.GetString(), std::max(0.01, num(v, "beat", 0.25)), 0, once, error)) {
            error = where + error;
            return false;
        }
    } else {
        Tone tone;
        tone.length = num(v, "length", 0);
        if (tone.length <= 0) {
            error = where + "needs a positive \"length\" (or \"notes\")";
            return false;
        }
        // Noise may leave out "freq". The 440 still goes into the tone, because a tone without
        // frequencies would be skipped below as an end marker.
        double f0 = 440, f1 = 440;
        if (!pair(v, "freq", f0, f1) && voice.wave != Wave::Noise) {
            error = where + "needs \"freq\" (or \"notes\")";
            return false;
        }
        // The glide raises f1 / f0 to a power, which needs both to be above zero.
        if (f0 <= 0 || f1 <= 0) {
            error = where + "\"freq\" must be positive";
            return false;
        }
        tone.freqFrom = {f0};
        tone.freqTo = {f1};
        once.push_back(tone);
        Tone endMark;
        endMark.start = tone.length;
        once.push_back(endMark);
    }
    // Taken from the end marker rather than from the last tone, so a trailing rest spaces the
    // repeats: "C5 -" at a beat of 0.25 repeats every 0.5 s.
    const double span = once.back().start;
    for (int r = 0; r < repeat; ++r) {
        for (const Tone& t : once) {
            if (t.freqFrom.empty())
                continue;
            Tone copy = t;
            // With start 1, span 0.5 and three repeats, the copies begin at 1, 1.5 and 2, and end
            // becomes 2.5.
            copy.start += start + r * span;
            voice.tones.push_back(copy);
        }
    }
    end = start + repeat * span;
    return true;
}

// Adds to mix and never overwrites it, so tones and voices may overlap. Each noise sample draws
// from the shared rng, which moves the sequence on for later voices.
void renderVoice(const Voice& voice, std::vector<float>& mix, std::mt19937& rng) {
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    const double dt = 1.0 / kSampleRate;
    for (const Tone& tone : voice.tones) {
        const size_t first = static_cast<size_t>(tone.start * kSampleRate);
        const size_t count = static_cast<size_t>(tone.length * kSampleRate);
        std::vector<double> phases(tone.freqFrom.size(), 0.0);
        // Noise: two one-pole low-passes and two high-passes give a soft band.
        double lp1 = 0, lp2 = 0, hp1 = 0, hp2 = 0, prevIn1 = 0, prevIn2 = 0;
        // Smoothing factor of a one-pole low-pass at the upper band edge; 4000 Hz gives about
        // 0.43.
        const double aLow = 1.0 - std::exp(-2 * kPi * voice.bandHigh * dt);
        // The floor of 1 Hz prevents a division by zero when the lower band edge is 0.
        const double rc = 1.0 / (2 * kPi * std::max(1.0, voice.bandLow));
        const double aHigh = rc / (rc + dt);
        // Stops at the end of the mix, since a recipe's own "length" may be shorter than its
        // voices.
        for (size_t n = 0; n < count && first + n < mix.size(); ++n) {
            const double t = n * dt;
            const double env = envelope(t, tone.length, voice.attack, voice.release);
            double s = 0;
            if (voice.wave == Wave::Noise) {
                lp1 += aLow * (white(rng) - lp1);
                lp2 += aLow * (lp1 - lp2);
                // The high-pass passes on changes of its input, so prevIn1 must be updated after
                // this line, not before.
                hp1 = aHigh * (hp1 + lp2 - prevIn1);
                prevIn1 = lp2;
                hp2 = aHigh * (hp2 + hp1 - prevIn2);
                prevIn2 = hp1;
                s = hp2 * 3.0;
            } else {
                // The depth is the swing to either side in semitones: a depth of 12 moves between
                // half and double the frequency.
                const double vib =
                    voice.vibDepth > 0
                        ? std::pow(2.0, voice.vibDepth / 12.0 * std::sin(2 * kPi * voice.vibRate * t))
                        : 1.0;
                for (size_t k = 0; k < phases.size(); ++k) {
                    const double f0 = tone.freqFrom[k], f1 = tone.freqTo[k];
                    // Glides cover equal musical intervals in equal times: from 440 to 880 Hz the
                    // midpoint is about 622 Hz, not 660.
                    const double f = (f0 == f1 ? f0 : f0 * std::pow(f1 / f0, t / tone.length)) * vib;
                    s += waveSample(voice.wave, phases[k]);
                    // The phase is accumulated instead of computed from t, so a changing frequency
                    // bends the wave without a jump.
                    phases[k] += 2 * kPi * f * dt;
                }
                // Averaging keeps a chord within the same -1 to 1 range as a single note.
                s /= static_cast<double>(phases.size());
            }
            // Starts at full level and dips to 1 - tremDepth half a cycle later; a depth of 0.4
            // swings between 1 and 0.6.
            const double trem = 1.0 - voice.tremDepth * (0.5 - 0.5 * std::cos(2 * kPi * voice.tremRate * t));
            mix[first + n] += static_cast<float>(s * env * trem * voice.gain);
        }
    }
}

}  // namespace

double noteFrequency(const std::string& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2)
        return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    // Only the second character can be an accidental, so "b4" is B and "bb4" is B flat.
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one octave digit must end the name: "C#" and "C10" both give 0. The size test comes
    // first because it guards the index.
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size())
        return 0;
    const int octave = name[i] - '0';
    // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and gives 440 Hz. "Cb4" becomes 59, the same
    // pitch as B3.
    const int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double peakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20 * std::log10(peak) : -INFINITY;
}

double rmsDb(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    // The mean is of squares, hence 10 and not 20 before the logarithm. An empty vector has sum 0
    // and never reaches the division.
    return sum > 0 ? 10 * std::log10(sum / static_cast<double>(samples.size())) : -INFINITY;
}

// On failure out.samples keeps its old content, but out.loop may already have changed.
bool synthesize(const std::string& recipeJson, SynthResult& out, std::string& error) {
    rapidjson::Document doc;
    const eng::JsonParseResult parsed = eng::parseJson(recipeJson, doc);
    if (!parsed.ok()) {
        error = std::string("not JSON at offset ") + std::to_string(parsed.offset) + ": " + parsed.message;
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("voices") || !doc["voices"].IsArray() || doc["voices"].Empty()) {
        error = "a recipe is an object with a non-empty \"voices\" array";
        return false;
    }
    // Levels are evened out on loudness (RMS); the peak is a ceiling that sparse sounds such as
    // ticks reach first.
    const double peak = num(doc, "peak", -10);
    const double rms = num(doc, "rms", -24);
    if (peak > kLoudestPeak) {
        error = "\"peak\" " + std::to_string(peak) + " dBFS is too loud (at most " +
                std::to_string(kLoudestPeak) + ")";
        return false;
    }
    const auto loopIt = doc.FindMember("loop");
    out.loop = loopIt != doc.MemberEnd() && loopIt->value.IsBool() && loopIt->value.GetBool();
    // A loop gets no fades by default, since they would leave a dip at each seam; a "fade" in the
    // recipe overrides this.
    double fadeIn = out.loop ? 0 : 0.005, fadeOut = out.loop ? 0 : 0.02;
    pair(doc, "fade", fadeIn, fadeOut);

    std::vector<Voice> voices;
    double end = 0;
    for (rapidjson::SizeType i = 0; i < doc["voices"].Size(); ++i) {
        Voice voice;
        double voiceEnd = 0;
        if (!parseVoice(doc["voices"][i], i, voice, voiceEnd, error))
            return false;
        end = std::max(end, voiceEnd);
        voices.push_back(std::move(voice));
    }
    // An explicit "length" replaces the computed end, cutting the voices off or adding silence
    // after them.
    end = num(doc, "length", end);
    if (end <= 0 || end > 120) {
        error = "length " + std::to_string(end) + " s out of range";
        return false;
    }
    // Rounded up so that a last fraction of a sample still has a place, and zeroed because the
    // voices add to it.
    std::vector<float> mix(static_cast<size_t>(std::ceil(end * kSampleRate)), 0.0f);
    std::mt19937 rng(12345);  // the same recipe always gives the same file
    for (const Voice& v : voices) renderVoice(v, mix, rng);

    float maxAbs = 0;
    for (float s : mix) maxAbs = std::max(maxAbs, std::fabs(s));
    // Has to come before the gains, which divide by maxAbs.
    if (maxAbs <= 0) {
        error = "the recipe is silent";
        return false;
    }
    const double peakGain = std::pow(10.0, peak / 20.0) / maxAbs;
    const double rmsGain = std::pow(10.0, (rms - rmsDb(mix)) / 20.0);
    // The smaller gain keeps both targets as upper limits. With the defaults, a mix peaking at 0
    // dB with an RMS of -12 dB gets -12 dB from the RMS; at an RMS of -30 dB the peak decides,
    // with -10 dB.
    const float gain = static_cast<float>(std::min(peakGain, rmsGain));
    const size_t inN = static_cast<size_t>(fadeIn * kSampleRate),
                 outN = static_cast<size_t>(fadeOut * kSampleRate);
    for (size_t n = 0; n < mix.size(); ++n) {
        double f = 1;
        if (n < inN)
            f = static_cast<double>(n) / inN;
        // The last sample gets exactly 0. With outN at 0 the condition is never true, so nothing
        // is divided by zero; where the two fades overlap, the lower factor counts.
        if (mix.size() - n <= outN)
            f = std::min(f, static_cast<double>(mix.size() - n - 1) / outN);
        mix[n] = static_cast<float>(mix[n] * gain * f);
    }
    out.samples = std::move(mix);
    return true;
}

// Writes a temporary WAV, lets sox encode it to a second temporary file and renames that to path,
// so a failed encode leaves an existing file at path alone.
bool encodeOgg(const std::vector<float>& samples, const std::string& path, std::string& error) {
    // A 16-bit WAV for sox to encode.
    std::string wav;
    auto put32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    wav += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    // Format chunk: 16 bytes, PCM, one channel, sample rate, bytes per second, bytes per frame,
    // bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(kSampleRate);
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(dataBytes);
    for (float s : samples) {
        // Clamping first keeps the value inside 16 bits; full scale becomes 32767 or -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    const std::string wavPath = path + ".wav";
    // The name must still end in .ogg, because sox picks the output format by extension.
    const std::string oggTmp = path + ".part.ogg";
    if (!writeFile(wavPath, wav, error))
        return false;

    std::vector<std::string> args = {"sox", "-q", wavPath, "-C", "4", oggTmp};
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    // Returns an error number instead of setting errno, hence strerror(rc) below. No shell is
    // involved, so paths need no quoting.
    const int rc = posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ);
    if (rc == 0)
        waitpid(pid, &status, 0);
    std::remove(wavPath.c_str());
    if (rc != 0) {
        error = std::string("cannot run sox: ") + std::strerror(rc);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::remove(oggTmp.c_str());
        error = "sox failed to encode Ogg Vorbis";
        return false;
    }
    if (std::rename(oggTmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools
