#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "particles/EmitterConfig.h"

namespace eng {
namespace {

// A file that cannot be opened gives an empty string, which the parser reports as Missing, so a
// wrong path shows up as a failed test.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(POMERLE_FIXTURES_DIR) + "/particles/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

TEST(EmitterConfig, ReadsEveryKindOfValueAndIgnoresUnknownKeys) {
    const EmitterConfigResult result = parseEmitterConfig(fixture("stars.plist"), "stars.plist");
    ASSERT_TRUE(result.ok()) << result.message;
    const EmitterConfig& c = result.config;
    EXPECT_EQ(c.maxParticles, 40);  // written as a <real>
    EXPECT_FLOAT_EQ(c.duration, 0.3f);
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.emissionRate, 130.0f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.angleVariance, 60.0f);
    EXPECT_FLOAT_EQ(c.gravityY, -400.0f);
    EXPECT_FLOAT_EQ(c.endSize, 6.0f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.85f);
    EXPECT_FLOAT_EQ(c.endColor.b, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 90.0f);
    EXPECT_EQ(c.textureFile, "star.png");
    EXPECT_EQ(c.blendSource, 770);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_TRUE(c.autoRemoveOnFinish);
}

TEST(EmitterConfig, RadialModeKeys) {
    const EmitterConfigResult result = parseEmitterConfig(fixture("orbit.plist"), "orbit.plist");
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.config.mode, EmitterMode::Radial);
    EXPECT_FLOAT_EQ(result.config.startRadius, 50.0f);
    EXPECT_FLOAT_EQ(result.config.endRadius, 10.0f);
    EXPECT_FLOAT_EQ(result.config.rotatePerSecond, 90.0f);
    EXPECT_EQ(result.config.positionType, ParticlePositionType::Grouped);
    // No emissionRate: the pool is kept full, 12 particles living 2 s each.
    EXPECT_FLOAT_EQ(result.config.emissionRate, 6.0f);
}

TEST(EmitterConfig, EmptyDictGivesTheDocumentedDefaults) {
    const EmitterConfigResult result = parseEmitterConfig(plist(""), "empty");
    ASSERT_TRUE(result.ok());
    const EmitterConfig& c = result.config;
    EXPECT_EQ(c.maxParticles, 100);
    // kForever and kKeepStartSize are marker values, so they are compared exactly, unlike the
    // ordinary floats.
    EXPECT_EQ(c.duration, EmitterConfig::kForever);
    // Derived from two other defaults: 100 particles living 1 s each need 100 births per second.
    EXPECT_FLOAT_EQ(c.emissionRate, 100.0f);
    EXPECT_FLOAT_EQ(c.lifespan, 1.0f);
    EXPECT_FLOAT_EQ(c.angle, 90.0f);
    EXPECT_FLOAT_EQ(c.speed, 100.0f);
    EXPECT_FLOAT_EQ(c.startSize, 16.0f);
    EXPECT_EQ(c.endSize, EmitterConfig::kKeepStartSize);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.0f);
    EXPECT_EQ(c.blendSource, 770);
    EXPECT_EQ(c.blendDestination, 771);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
    EXPECT_FALSE(c.autoRemoveOnFinish);
    EXPECT_TRUE(c.textureFile.empty());
}

TEST(EmitterConfig, EdgeValuesThatAreNotErrors) {
    // Any negative duration means forever; too many particles are clamped; a zero
    // life without a rate must not divide by zero.
    EmitterConfigResult result = parseEmitterConfig(
        plist("<key>duration</key><real>-5</real><key>maxParticles</key><integer>999999</integer>"
              "<key>particleLifespan</key><real>0</real><key>autoRemoveOnFinish</key><integer>1</integer>"),
        "edges");
    ASSERT_TRUE(result.ok()) << result.message;
    // The -5 is stored as kForever itself, so users of the config have a single value to compare
    // against.
    EXPECT_EQ(result.config.duration, EmitterConfig::kForever);
    EXPECT_EQ(result.config.maxParticles, EmitterConfig::kMaxParticlesLimit);
    // Without a rate the parser takes pool size over lifespan. With a lifespan of 0 the result is
    // the pool size itself, taken after the clamp and not from the 999999 in the file.
    EXPECT_FLOAT_EQ(result.config.emissionRate, static_cast<float>(EmitterConfig::kMaxParticlesLimit));
    // The flag is given as an integer here; a string such as yes is a WrongType in the table
    // below.
    EXPECT_TRUE(result.config.autoRemoveOnFinish);
}

TEST(EmitterConfig, DamagedFilesNameTheirFaultAndKey) {
    struct Case {
        const char* what;
        std::string text;
        EmitterFileError error;
        const char* key;  // expected in the message, when the fault has one
    };
    const Case cases[] = {
        {"empty file", "", EmitterFileError::Missing, nullptr},
        {"cut short", fixture("truncated.plist"), EmitterFileError::BadXml, nullptr},
        {"not a plist", "<?xml version=\"1.0\"?><dict/>", EmitterFileError::NotPlist, nullptr},
        {"array root", "<plist><array/></plist>", EmitterFileError::NotPlist, nullptr},
        {"value without key", plist("<real>1</real><real>2</real>"), EmitterFileError::NotPlist, nullptr},
        {"key without value", plist("<key>speed</key>"), EmitterFileError::NotPlist, nullptr},
        {"string for a number", fixture("wrong_type.plist"), EmitterFileError::WrongType, "speed"},
        {"text in a real", plist("<key>angle</key><real>12deg</real>"), EmitterFileError::WrongType, "angle"},
        {"empty integer", plist("<key>maxParticles</key><integer/>"), EmitterFileError::WrongType,
         "maxParticles"},
        {"number for a name", plist("<key>textureFileName</key><integer>3</integer>"),
         EmitterFileError::WrongType, "textureFileName"},
        {"string for a flag", plist("<key>autoRemoveOnFinish</key><string>yes</string>"),
         EmitterFileError::WrongType, "autoRemoveOnFinish"},
        {"not finite", plist("<key>gravityy</key><real>nan</real>"), EmitterFileError::OutOfRange,
         "gravityy"},
        {"negative pool", plist("<key>maxParticles</key><integer>-1</integer>"), EmitterFileError::OutOfRange,
         "maxParticles"},
        {"pool beyond any int", plist("<key>maxParticles</key><real>-1e20</real>"),
         EmitterFileError::OutOfRange, "maxParticles"},
        {"unknown mode", plist("<key>emitterType</key><integer>2</integer>"), EmitterFileError::OutOfRange,
         "emitterType"},
        {"unknown position type", plist("<key>positionType</key><integer>3</integer>"),
         EmitterFileError::OutOfRange, "positionType"},
        {"unknown blend factor", plist("<key>blendFuncSource</key><integer>771000</integer>"),
         EmitterFileError::OutOfRange, "blendFuncSource"},
        {"not a blend factor", plist("<key>blendFuncDestination</key><integer>776</integer>"),
         EmitterFileError::OutOfRange, "blendFuncDestination"},
        {"negative rate", plist("<key>emissionRate</key><real>-3</real>"), EmitterFileError::OutOfRange,
         "emissionRate"},
    };
    for (const Case& c : cases) {
        const EmitterConfigResult result = parseEmitterConfig(c.text, "bad.plist");
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_NE(result.message.find("bad.plist"), std::string::npos) << c.what;
        if (c.key) {
            EXPECT_NE(result.message.find(c.key), std::string::npos) << c.what << ": " << result.message;
        }
    }
}

}  // namespace
}  // namespace eng
