#pragma once

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

// A running scene on a fresh director; `step(n)` advances n fixed frames.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    static uint64_t frame() { return eng::Director::getInstance()->getFrameCount(); }

    eng::Scene* scene = nullptr; // owned by the director
};
