#include "particles/EmitterConfig.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace eng {

namespace {

using Values = std::map<std::string, const tinyxml2::XMLElement*>;

// Pairs a key of the file with the config field it fills, so that a plain float setting needs only
// a row in the table below and no code of its own.
struct FloatKey {
    const char* name;
    float EmitterConfig::*member;
};

// Keys are matched exactly, letter case included. The radius names differ on purpose between the
// two sides: a radial particle starts at the file's maxRadius and ends at its minRadius.
constexpr FloatKey kFloatKeys[] = {
    {"duration", &EmitterConfig::duration},
    {"particleLifespan", &EmitterConfig::lifespan},
    {"particleLifespanVariance", &EmitterConfig::lifespanVariance},
    {"angle", &EmitterConfig::angle},
    {"angleVariance", &EmitterConfig::angleVariance},
    {"sourcePositionVariancex", &EmitterConfig::sourceVarianceX},
    {"sourcePositionVariancey", &EmitterConfig::sourceVarianceY},
    {"startParticleSize", &EmitterConfig::startSize},
    {"startParticleSizeVariance", &EmitterConfig::startSizeVariance},
    {"finishParticleSize", &EmitterConfig::endSize},
    {"finishParticleSizeVariance", &EmitterConfig::endSizeVariance},
    {"rotationStart", &EmitterConfig::startSpin},
    {"rotationStartVariance", &EmitterConfig::startSpinVariance},
    {"rotationEnd", &EmitterConfig::endSpin},
    {"rotationEndVariance", &EmitterConfig::endSpinVariance},
    {"speed", &EmitterConfig::speed},
    {"speedVariance", &EmitterConfig::speedVariance},
    {"gravityx", &EmitterConfig::gravityX},
    {"gravityy", &EmitterConfig::gravityY},
    {"radialAcceleration", &EmitterConfig::radialAccel},
    {"radialAccelVariance", &EmitterConfig::radialAccelVariance},
    {"tangentialAcceleration", &EmitterConfig::tangentialAccel},
    {"tangentialAccelVariance", &EmitterConfig::tangentialAccelVariance},
    {"maxRadius", &EmitterConfig::startRadius},
    {"maxRadiusVariance", &EmitterConfig::startRadiusVariance},
    {"minRadius", &EmitterConfig::endRadius},
    {"minRadiusVariance", &EmitterConfig::endRadiusVariance},
    {"rotatePerSecond", &EmitterConfig::rotatePerSecond},
    {"rotatePerSecondVariance", &EmitterConfig::rotatePerSecondVariance},
};

// The prefix is completed with Red, Green, Blue or Alpha, so one row covers four keys, such as
// startColorRed to startColorAlpha.
struct ColorKey {
    const char* prefix;
    Color4F EmitterConfig::*member;
};

constexpr ColorKey kColorKeys[] = {
    {"startColor", &EmitterConfig::startColor},
    {"startColorVariance", &EmitterConfig::startColorVariance},
    {"finishColor", &EmitterConfig::endColor},
    {"finishColorVariance", &EmitterConfig::endColorVariance},
};

// Typed access to the indexed values. It keeps references to the index, the source name and the
// result, so all three must outlive it. Its readers leave the output untouched when a key is
// absent or bad, which is how the defaults survive.
class Reader {
public:
    Reader(const Values& values, const std::string& source, EmitterConfigResult& result)
        : values_(values), source_(source), result_(result) {}

    bool failed() const { return !result_.ok(); }

    void fail(EmitterFileError error, const std::string& key, const char* what) {
        // The first error wins. Later checks can run on values that are already wrong without
        // replacing the message that names the original cause.
        if (failed()) {
            return;
        }
        result_.error = error;
        result_.message = source_ + ": key \"" + key + "\" " + what;
    }

    // Reads a <real> or <integer> value; false when the key is absent or bad.
    bool number(const std::string& key, double& out) {
        const tinyxml2::XMLElement* value = find(key);
        if (!value) {
            return false;
        }
        const std::string kind = value->Name();
        if (kind != "real" && kind != "integer") {
            fail(EmitterFileError::WrongType, key, "needs a <real> or <integer> value");
            return false;
        }
        const char* text = value->GetText();
        char* end = nullptr;
        const double parsed = text ? std::strtod(text, &end) : 0.0;
        // strtod() stops at the first character it cannot use, so the rest must be blank: "1.5 "
        // is accepted, while "12px" is refused, as is text where nothing was parsed.
        if (!text || end == text || !isBlank(end)) {
            fail(EmitterFileError::WrongType, key, "holds no number");
            return false;
        }
        // strtod() also accepts "inf" and "nan", and turns an overflowing literal into infinity;
        // none of these may reach the simulation.
        if (!std::isfinite(parsed)) {
            fail(EmitterFileError::OutOfRange, key, "is not a finite number");
            return false;
        }
        out = parsed;
        return true;
    }

    void real(const std::string& key, float& out) {
        double value = 0.0;
        if (number(key, value)) {
            out = static_cast<float>(value);
        }
    }

    // Whole numbers may be written as reals by authoring tools; the fraction is dropped.
    bool integer(const std::string& key, int& out, int low, int high) {
        double value = 0.0;
        if (!number(key, value)) {
            return false;
        }
        // Tested before the fraction is dropped, both to keep the conversion to int defined and to
        // hold the exact limits. With a range of 0 to 1, 0.9 gives 0, but 1.9 and -0.5 are
        // refused.
        if (value < low || value > high) {
            fail(EmitterFileError::OutOfRange, key, "is out of range");
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }

    void flag(const std::string& key, bool& out) {
        const tinyxml2::XMLElement* value = find(key);
        if (!value) {
            return;
        }
        const std::string kind = value->Name();
        if (kind == "true" || kind == "false") {
            out = kind == "true";
            return;
        }
        double number = 0.0;
        // If the integer holds no number, number() has already recorded that error, and the more
        // general one below is then ignored.
        if (kind == "integer" && this->number(key, number)) {
            out = number != 0.0;
            return;
        }
        fail(EmitterFileError::WrongType, key, "needs <true/>, <false/> or an <integer>");
    }

    void string(const std::string& key, std::string& out) {
        const tinyxml2::XMLElement* value = find(key);
        if (!value) {
            return;
        }
        if (std::string(value->Name()) != "string") {
            fail(EmitterFileError::WrongType, key, "needs a <string> value");
            return;
        }
        // An empty <string/> has no text node, so GetText() returns null; it counts as an empty
        // string and replaces the default.
        out = value->GetText() ? value->GetText() : "";
    }

    bool has(const std::string& key) const { return values_.count(key) != 0; }

private:
    static bool isBlank(const char* text) {
        while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
            ++text;
        }
        return *text == '\0';
    }

    const tinyxml2::XMLElement* find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : it->second;
    }

    const Values& values_;
    const std::string& source_;
    EmitterConfigResult& result_;
};

// Fills the config in an order that matters at the end: the emission rate may be derived from the
// particle count and the lifespan, so both must have been read by then.
void readConfig(Reader& reader, EmitterConfig& config) {
    double maxParticles = 0.0;
    if (reader.number("maxParticles", maxParticles)) {
        if (maxParticles < 0) {
            reader.fail(EmitterFileError::OutOfRange, "maxParticles", "is negative");
        }
        // Clamped on both sides before the conversion: a huge negative count is no int.
        config.maxParticles = static_cast<int>(
            std::fmax(0.0, std::fmin(maxParticles, static_cast<double>(EmitterConfig::kMaxParticlesLimit))));
    }

    for (const FloatKey& key : kFloatKeys) {
        reader.real(key.name, config.*key.member);
    }
    static const char* const kChannels[] = {"Red", "Green", "Blue", "Alpha"};
    for (const ColorKey& key : kColorKeys) {
        Color4F& color = config.*key.member;
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i) {
            reader.real(std::string(key.prefix) + kChannels[i], *channels[i]);
        }
    }

    // Starts from the default, and the limits match the enumerators exactly, so the cast cannot
    // produce a value without a name.
    int mode = static_cast<int>(config.mode);
    if (reader.integer("emitterType", mode, 0, 1)) {
        config.mode = static_cast<EmitterMode>(mode);
    }
    int positionType = static_cast<int>(config.positionType);
    if (reader.integer("positionType", positionType, 0, 2)) {
        config.positionType = static_cast<ParticlePositionType>(positionType);
    }
    // The wide range only makes the conversion to int possible. The checks that follow decide
    // which values are real factors, and they also pass the defaults 770 and 771 when the keys are
    // absent.
    reader.integer("blendFuncSource", config.blendSource, 0, 0xFFFF);
    reader.integer("blendFuncDestination", config.blendDestination, 0, 0xFFFF);
    if (!isEmitterBlendFactor(config.blendSource)) {
        reader.fail(EmitterFileError::OutOfRange, "blendFuncSource", "is not a blend factor");
    }
    if (!isEmitterBlendFactor(config.blendDestination)) {
        reader.fail(EmitterFileError::OutOfRange, "blendFuncDestination", "is not a blend factor");
    }
    reader.string("textureFileName", config.textureFile);
    reader.flag("autoRemoveOnFinish", config.autoRemoveOnFinish);

    // Any negative duration means endless, but ParticleEmitter compares with kForever for
    // equality, so -5 has to become exactly -1 here.
    if (config.duration < 0.0f) {
        config.duration = EmitterConfig::kForever;
    }
    if (reader.has("emissionRate")) {
        reader.real("emissionRate", config.emissionRate);
        if (config.emissionRate < 0.0f) {
            reader.fail(EmitterFileError::OutOfRange, "emissionRate", "is negative");
        }
    } else {
        // Enough births to keep the pool full; a zero life would divide by zero.
        config.emissionRate = config.lifespan > 0.0f
                                  ? static_cast<float>(config.maxParticles) / config.lifespan
                                  : static_cast<float>(config.maxParticles);
    }
}

}  // namespace

// Accepts GL_ZERO, GL_ONE and the run from GL_SRC_COLOR (768) to GL_ONE_MINUS_DST_COLOR (775).
bool isEmitterBlendFactor(int factor) {
    return factor == 0 || factor == 1 || (factor >= 768 && factor <= 775);
}

EmitterConfigResult parseEmitterConfig(const std::string& text, const std::string& sourceName) {
    EmitterConfigResult result;
    auto failWith = [&](EmitterFileError error, const std::string& message) {
        result.error = error;
        result.message = sourceName + ": " + message;
        return result;
    };
    if (text.empty()) {
        return failWith(EmitterFileError::Missing, "missing or empty");
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return failWith(EmitterFileError::BadXml,
                        std::string("not well-formed XML (") + document.ErrorStr() + ")");
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* dict =
        root && std::string(root->Name()) == "plist" ? root->FirstChildElement() : nullptr;
    if (!dict || std::string(dict->Name()) != "dict") {
        return failWith(EmitterFileError::NotPlist, "not a property list with a <dict> root");
    }

    Values values;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key;) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (std::string(key->Name()) != "key" || !value) {
            return failWith(EmitterFileError::NotPlist, "the <dict> must hold <key> and value pairs (line " +
                                                            std::to_string(key->GetLineNum()) + ")");
        }
        values[key->GetText() ? key->GetText() : ""] = value;
        key = value->NextSiblingElement();
    }

    Reader reader(values, sourceName, result);
    readConfig(reader, result.config);
    if (!result.ok()) {
        result.config = EmitterConfig();
    }
    return result;
}

}  // namespace eng
