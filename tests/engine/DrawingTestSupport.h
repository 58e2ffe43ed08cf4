/*
 * Gives drawing tests a running scene with known file lookup, and builds one-colour textures and
 * sprites for them. SetUp changes shared singletons before the base class starts the scene;
 * TearDown resets the director first, then empties the caches and puts the search paths back. A
 * fixture that overrides either one has to call this version as well.
 */
#pragma once

#include "EngineTestSupport.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <string>
#include <vector>

// A running scene on a design-sized frame, with the engine fixtures on the search path and the
// picture caches emptied afterwards.
class DrawingTest : public EngineTest {
protected:
    void SetUp() override {
        // Taken before the fixture folder goes in front, so that TearDown restores a list without
        // it.
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->addSearchPath(std::string(TWEEBLOOM_TEST_FIXTURES) + "/engine/", true);
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::Assets::clearMissing();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        eng::Assets::clearMissing();
        eng::Assets::setStrict(false);
        eng::Assets::setStrictHandler(nullptr);
    }

    // A w x h picture of one colour.
    static eng::Texture* solid(int w, int h, eng::Color4B c) {
        // Four bytes a pixel and no row padding, so 2 x 3 takes 24 bytes.
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        return eng::Texture::createWithPixels(w, h, std::move(px), "solid");
    }
    static eng::Sprite* solidSprite(int w, int h, eng::Color4B c, eng::Vec2 at) {
        eng::Sprite* s = eng::Sprite::createWithTexture(solid(w, h, c));
        s->setPosition(at);
        return s;
    }

private:
    std::vector<std::string> savedPaths_;
};
