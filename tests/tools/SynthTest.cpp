/*
 * Hands JSON recipes to synthesize and measures the samples that come back: their level, their
 * number and how they begin and end. Recipes with a mistake must give false and a message that
 * names it. Note names are checked separately through noteFrequency.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Synth.h"

using namespace tools;

TEST(Synth, NoteNames) {
    // A frequency of 0 means "not a note": an unknown letter, a missing octave or one of two
    // digits. The others follow equal temperament, so C4, nine semitones below A4, is 440 /
    // 2^(9/12) = 261.626.
    const std::pair<const char*, double> cases[] = {
        {"A4", 440.0},  {"C4", 261.626}, {"A5", 880.0}, {"F#4", 369.994}, {"Bb3", 233.082},
        {"C0", 16.352}, {"H4", 0},       {"C", 0},      {"C#", 0},        {"C44", 0},
    };
    for (const auto& [name, hz] : cases) EXPECT_NEAR(noteFrequency(name), hz, 0.01) << name;
}

TEST(Synth, LevelsAreEvenedOutUnderThePeakCeiling) {
    struct Case {
        const char* what;
        const char* recipe;
        double rms, peakAtMost;
    };
    // A recipe without "rms" is expected at -24 dB; the tune sets -27 for itself. The peak ceiling
    // is -10 dB in all of them.
    const Case cases[] = {
        {"quiet tone is raised to the loudness target",
         R"({"voices": [{"freq": 440, "length": 0.5, "gain": 0.05}]})", -24, -10},
        {"a tune at its own target",
         R"({"rms": -27, "voices": [{"wave": "triangle", "notes": "C5 E5 G5*2", "beat": 0.2}]})", -27, -10},
        {"noise", R"({"voices": [{"wave": "noise", "band": [500, 3000], "length": 0.4}]})", -24, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthResult r;
        std::string error;
        ASSERT_TRUE(synthesize(c.recipe, r, error)) << error;
        EXPECT_NEAR(rmsDb(r.samples), c.rms, 0.3);
        EXPECT_LE(peakDb(r.samples), c.peakAtMost + 0.01);
    }
    // Sparse clicks would need a loud peak to reach the loudness target; the ceiling wins.
    SynthResult tick;
    std::string error;
    // The tone lasts 10 ms of a full second, which puts the RMS of the whole 20 dB below that of
    // the tone alone, so the peak reaches -10 dB long before the RMS reaches -24.
    ASSERT_TRUE(synthesize(R"({"length": 1, "voices": [{"freq": 2000, "length": 0.01}]})", tick, error))
        << error;
    EXPECT_NEAR(peakDb(tick.samples), -10, 0.05);
    EXPECT_LT(rmsDb(tick.samples), -24);
}

TEST(Synth, SoundsStartAndEndInSilence) {
    // The hard cases for clicks: a tone that asks for no attack at all, and a loop, where the last
    // sample is followed by the first.
    for (const char* recipe :
         {R"({"voices": [{"wave": "soft-square", "freq": 300, "length": 0.3, "attack": 0}]})",
          R"({"loop": true, "voices": [{"notes": "C5 D5", "beat": 0.25}]})"}) {
        SCOPED_TRACE(recipe);
        SynthResult r;
        std::string error;
        ASSERT_TRUE(synthesize(recipe, r, error)) << error;
        // Must come before front() and back(), which are undefined on an empty vector.
        ASSERT_GT(r.samples.size(), 100u);
        EXPECT_LT(std::fabs(r.samples.front()), 1e-3);
        EXPECT_LT(std::fabs(r.samples.back()), 1e-3);
    }
}

TEST(Synth, TuneLengthFollowsBeatsRestsAndRepeats) {
    SynthResult r;
    std::string error;
    ASSERT_TRUE(synthesize(R"({"voices": [{"notes": "C5 -*2 E5/2", "beat": 0.2, "repeat": 2}]})", r, error))
        << error;
    // The note takes 1 beat, the rest 2 and the halved note 0.5, together 3.5; at 0.2 s a beat and
    // played twice that is 1.4 s. A fraction of a sample is rounded up.
    EXPECT_EQ(r.samples.size(), static_cast<size_t>(std::ceil(2 * 3.5 * 0.2 * kSampleRate)));
}

TEST(Synth, BadRecipesAreRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not JSON"},
        {R"({"voices": []})", "non-empty \"voices\""},
        {R"({"peak": -3, "voices": [{"freq": 440, "length": 0.1}]})", "too loud"},
        {R"({"voices": [{"wave": "saw", "freq": 440, "length": 0.1}]})", "unknown wave"},
        {R"({"voices": [{"freq": 440}]})", "positive \"length\""},
        {R"({"voices": [{"length": 0.1}]})", "needs \"freq\""},
        {R"({"voices": [{"notes": "C5 X9"}]})", "not a note name"},
        {R"({"voices": [{"freq": 440, "length": 0.1, "gain": 0}]})", "silent"},
    };
    for (const auto& [recipe, reason] : cases) {
        SynthResult r;
        std::string error;
        EXPECT_FALSE(synthesize(recipe, r, error)) << recipe;
        // Looks for a part of the message only, so its wording may change around the reason.
        EXPECT_NE(error.find(reason), std::string::npos) << recipe << " -> " << error;
    }
}
