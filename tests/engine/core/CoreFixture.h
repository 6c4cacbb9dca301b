/*
 * Gives each engine test a fresh director with a view and a running, empty scene. Time moves only
 * when a test calls step(), so results do not depend on a clock. Error lines logged after SetUp
 * collect in errors, which tests can count.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Director.h"
#include "core/GLView.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace eng::test {

constexpr float kFrame = 1.0f / 60.0f;

// A clean director with a 640 x 960 view and a running scene; frames step a fixed 1/60 s.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        director = Director::getInstance();
        director->setOpenGLView(GLView::create(Size(640.0f, 960.0f)));
        scene = Scene::create();
        director->runWithScene(scene);
        setLogSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }

    void TearDown() override {
        // The sink captures this, so it is removed before the fixture goes.
        setLogSink(nullptr);
        Director::reset();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            director->mainLoop(kFrame);
        }
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> errors;
};

}  // namespace eng::test
