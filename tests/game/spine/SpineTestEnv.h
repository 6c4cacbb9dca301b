#pragma once

#include "../data/DataTestEnv.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Scene/Pomerle.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "render/GLProgram.h"

// The data fixture plus a clean director with a window-less view of the given frame, the
// recording audio backend, and no controller or form registry alive.
class SpineTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        eng::Director::reset();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        recorder = backend.get();
        eng::AudioEngine::getInstance()->setBackend(std::move(backend));
    }

    void TearDown() override {
        Pomerle::destroyInstance();
        eng::Director::reset();
        eng::GLProgram::purgeCache();  // shader programs a screen loaded (the canvas's)
        UIFactory::destroyInstance();
        UIManager::destroyInstance();
        DataTest::TearDown();
    }

    static void installView(float w, float h) {
        eng::Director::getInstance()->setOpenGLView(eng::GLView::create(eng::Size(w, h)));
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }

    // Steps whole frames until `seconds` have passed.
    static void advance(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    eng::RecordingAudioBackend* recorder = nullptr;
};
